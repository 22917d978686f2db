#include "dialogs/tabdlg.h"

#include <QWidget>
#include <algorithm>

namespace vek {

namespace {
constexpr std::size_t kMaxTypedName = 99;
// Pixels kept between a moved control and the page's right edge or the control before it.
constexpr int kEdgeGap = 4;
}

FTabDialog::FTabDialog(TWindow* parent, uint32 resId, TModule* module)
    : TDialog(parent, resId, module),
      pageArea_(this, kIdPageArea, 255),
      tabStrip_(this, kIdTabStrip),
      exitButton_(this, kIdExitButton) {
    tabStrip_.OnTabClicked([this](const TTabClicked& e) { SelectTab(e.index, false); });
}

// The page goes before the dialog window it lies in.
FTabDialog::~FTabDialog() { currentPage_.reset(); }

void FTabDialog::CreateTabPage(int16 /*index*/, std::unique_ptr<FChildTabDialog>& page) {
    page.reset();
}

int FTabDialog::Transfer(void* buffer, TTransferDirection direction) {
    return currentPage_ ? currentPage_->TransferObject(buffer, direction) : 0;
}

void FTabDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetupTabPart();
}

void FTabDialog::SetupTabPart() {
    if (QWidget* area = pageArea_.GetHandle()) area->hide();
    tabStrip_.SetProp(kTabActive, 0);
    SetupTabs();
    SelectTab(0, false);
}

// A page with a field its validator refuses, a page that refuses to close, or a tab without a
// page keeps the page on show and puts the strip back on its tab.
bool FTabDialog::PageFieldsValid() { return !currentPage_ || currentPage_->ControlsCanClose(); }

void FTabDialog::SelectTab(int16 index, bool force) {
    if (!force && index == currentTab_) return;
    if (currentPage_) {
        // A field its validator refuses is reported, takes the focus and keeps the page.
        if (!PageFieldsValid()) {
            tabStrip_.SetProp(kTabActive, currentTab_);
            return;
        }
        currentPage_->TransferObject(nullptr, tdGetData);
        if (!currentPage_->CanClose()) {
            tabStrip_.SetProp(kTabActive, currentTab_);
            return;
        }
    }
    std::unique_ptr<FChildTabDialog> page;
    CreateTabPage(index, page);
    if (!page) {
        tabStrip_.SetProp(kTabActive, currentTab_);
        return;
    }
    if (currentPage_) {
        currentPage_->Destroy();
        currentPage_.reset();
    }
    currentPage_ = std::move(page);
    if (!currentPage_->Create()) {
        currentPage_.reset();
        tabStrip_.SetProp(kTabActive, currentTab_);
        return;
    }
    if (QWidget* w = currentPage_->GetHandle(); w && pageArea_.GetHandle())
        w->setGeometry(pageArea_.GetHandle()->geometry());
    currentPage_->TransferObject(nullptr, tdSetData);
    currentPage_->Show(SW_SHOW);
    if (QWidget* w = currentPage_->GetHandle()) w->raise();
    currentTab_ = index;
    tabStrip_.SetProp(kTabActive, index);
}

FChildTabDialog::FChildTabDialog(TWindow* parent, uint32 resId, TModule* module)
    : TDialog(parent, resId, module) {
    SetChildStyle(true);
}

FChildTabDialog::FChildTabDialog(TWindow* parent, const DialogResource& pageTemplate,
                                 TModule* module)
    : TDialog(parent, pageTemplate, module) {
    SetChildStyle(true);
}

// Each control that would pass the right edge moves left, no further than the controls before
// it on its line allow (nor past the left edge); wide enough again, every control is back where
// the template puts it. A control wider than the page stays: nothing would show it whole.
void FChildTabDialog::EvSize(uint32 sizeType, const TSize& size) {
    TDialog::EvSize(sizeType, size);
    QWidget* page = GetHandle();
    if (!page) return;
    if (placed_.empty()) {
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow()) placed_.push_back({w, w->geometry()});
        // From the left, so that a control moved knows where the ones before it ended.
        std::stable_sort(placed_.begin(), placed_.end(),
                         [](const auto& a, const auto& b) { return a.place.x() < b.place.x(); });
    }
    const auto sameLine = [](const QRect& a, const QRect& b) {
        return a.top() <= b.bottom() && b.top() <= a.bottom();
    };
    for (FPlaced& p : placed_) {
        int x = p.place.x();
        if (p.place.width() <= size.cx - kEdgeGap) {
            x = std::min(x, size.cx - kEdgeGap - p.place.width());
            int floor = 0;
            for (const FPlaced& other : placed_)
                if (&other != &p && other.place.right() < p.place.x() &&
                    sameLine(other.place, p.place))
                    floor = std::max(floor, other.control->geometry().right() + 1 + kEdgeGap);
            x = std::max(x, std::min(floor, p.place.x()));
        }
        // A control the page never had to move is left to its page.
        if (x == p.place.x() && !p.moved) continue;
        p.control->move(x, p.control->y());
        p.moved = x != p.place.x();
    }
}

int FChildTabDialog::TransferNameCombo(FChildTabDialog* page, PtObject* object, PtString& name,
                                       TComboBox* combo, TTransferDirection direction) {
    if (!object || !page || !combo) return 0;
    FTabDialog* owner = page->GetTabDialog();
    FObjectSelectNameListComboData* list = owner ? owner->GetNameList() : nullptr;
    if (!list) return 0;
    if (direction == tdSetData) {
        const int index = SelectInObjectNameList(*list, object);
        const int result = combo->Transfer(*list, tdSetData);
        if (index >= 0)
            combo->SetSelIndex(index);
        else
            combo->SetText(name.str());
        return result;
    }
    std::string text = combo->GetText();
    if (text.size() > kMaxTypedName) text.resize(kMaxTypedName);
    // A listed name typed in other case names that entry, not a new object name.
    if (text.empty() || combo->FindStringExact(text, -1) >= 0) return 0;
    name = text;
    RenameInObjectNameList(*list, object, text, true);
    combo->Transfer(*list, tdSetData);
    return static_cast<int>(text.size());
}

}  // namespace vek
