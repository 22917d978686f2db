/*
 * Builds dialogs out of their templates as Qt widgets and runs them, modal or modeless.
 * CreateHandle makes one widget per template entry, in pixels computed by TDialogUnits from the
 * dialog font, and tags it with its id; SetupWindow later finds each widget by that id, binds the
 * control object to it and moves the bound data in. Clicks and keys come back through EvCommand,
 * where OK checks CanClose, copies the data out and closes, while Cancel just closes. Dialogs and
 * controls point at each other, and either side may be destroyed first because each destructor
 * undoes the link.
 */
#include "platform/owl/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "platform/core/messagebox.h"
#include "platform/owl/pixmaps.h"

namespace vek {
namespace {

// Written on each widget by CreateHandle and read back by GetDlgItem; it is the sole link between
// a template id and its widget.
constexpr const char* kControlIdProperty = "vekControlId";

QDialog* AsDialog(QWidget* w) { return qobject_cast<QDialog*>(w); }

// A text whose "&" marks a shortcut letter ("&&" is a plain ampersand).
bool HasMnemonic(const std::string& text) {
    // The loop stops one short of the end, so a trailing "&" marks nothing. Skipping both
    // characters of a pair keeps the second from being read as a marker: "A && B" answers false,
    // "A && &B" true.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return true;
        ++i;
    }
    return false;
}

// The kinds a label's shortcut can hand the focus to.
bool TakesLabelFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::SpreadSheet:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return true;
        default:
            return false;
    }
}

// The control a dialog opens with takes the focus; when it is an edit holding a text, the
// text is selected whole, so that typing replaces it instead of adding to its end.
void SelectInitialEdit(QWidget* dialog) {
    // A focus already chosen wins. Otherwise the focus chain, which is circular, is walked until
    // it comes back to the dialog, taking the first widget that Tab can reach.
    QWidget* first = dialog->focusWidget();
    if (!first) {
        for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w->isEnabled()) {
                first = w;
                break;
            }
    }
    if (!first) return;
    QLineEdit* edit = qobject_cast<QLineEdit*>(first);
    // The focus widget of an editable combo box is the combo itself, so its inner line edit has to
    // be fetched. A combo without one leaves edit null and is left alone.
    if (auto* combo = qobject_cast<QComboBox*>(first); combo && combo->isEditable())
        edit = combo->lineEdit();
    if (!edit || edit->text().isEmpty()) return;
    first->setFocus(Qt::TabFocusReason);
    edit->selectAll();
}

// Whether two widgets share a line of the dialog.
bool SameLine(const QRect& a, const QRect& b) {
    // QRect::bottom() is the last row inside, and the comparison is strict, so sharing a single
    // row is not enough: a control on rows 10 to 22 and one starting at row 22 are on different
    // lines.
    return a.top() < b.bottom() && b.top() < a.bottom();
}

// A one-line label is never cut: it grows to its text, first into the free room on the side its
// alignment points to, then to the right, moving the controls after it on its line as far; and
// the dialog grows where a control would pass its edge.
void FitLabel(QLabel* label) {
    if (!label || label->wordWrap() || label->text().isEmpty() || !label->parentWidget()) return;
    QWidget* dialog = label->parentWidget();
    QRect place = label->geometry();
    // A label wide enough already is left as it is, so a shorter text never shrinks it or moves
    // its neighbours back.
    int lack = label->sizeHint().width() - place.width();
    if (lack <= 0) return;
    const QList<QWidget*> siblings = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (label->alignment() & (Qt::AlignRight | Qt::AlignHCenter)) {
        int left = 0;  // the first free pixel to its left
        for (QWidget* w : siblings)
            if (w != label && !w->isWindow() && SameLine(w->geometry(), place) &&
                w->geometry().right() < place.left())
                left = std::max(left, w->geometry().right() + 2);
        // Example: a right-aligned label at 50, 40 wide, needs 60, so it lacks 20. A neighbour
        // ending at pixel 38 makes left 40, giving room 10; the label then starts at 40 and still
        // lacks 10. The clamp gives 0 when a neighbour touches the label, where left lies beyond
        // the label's own edge.
        const int room = std::clamp(place.left() - left, 0, lack);
        place.setLeft(place.left() - room);
        lack -= room;
    }
    // The old edge is kept because it decides which controls count as being after the label; the
    // widened label may already cover some of them.
    const int oldRight = place.right();
    place.setRight(place.right() + lack);
    label->setGeometry(place);
    if (lack > 0) {
        int shift = 0;
        for (QWidget* w : siblings)
            if (w != label && !w->isWindow() && SameLine(w->geometry(), place) &&
                w->geometry().left() > oldRight)
                shift = std::max(shift, place.right() + 2 - w->geometry().left());
        // One shift, the largest needed, moves all the controls after the label, so their spacing
        // among themselves stays. Continuing the example, the edge goes from 89 to 99; a control
        // at 95 needs 99 + 2 - 95 = 6 and lands on 101, one free pixel past the label.
        if (shift > 0)
            for (QWidget* w : siblings)
                if (w != label && !w->isWindow() && SameLine(w->geometry(), place) &&
                    w->geometry().left() > oldRight)
                    w->move(w->x() + shift, w->y());
    }
    int right = 0;
    for (QWidget* w : siblings)
        if (!w->isWindow()) right = std::max(right, w->geometry().right() + 1);
    const int grow = right - dialog->width();
    if (grow <= 0) return;
    // CreateHandle fixes the size of a window but not of a child dialog. Equal minimum and maximum
    // widths tell the two apart, and a plain resize of a fixed window would be held at its old
    // width.
    if (dialog->minimumWidth() == dialog->maximumWidth())
        dialog->setFixedSize(dialog->width() + grow, dialog->height());
    else
        dialog->resize(dialog->width() + grow, dialog->height());
    // A frame already fitted round the dialog grows with it.
    if (QWidget* frame = dialog->parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->resize(frame->width() + grow, frame->height());
}

}  // namespace

// The face is compared exactly, case included; a face outside the list is asked for by its own
// name. A size of zero or less becomes 8 points.
QFont DialogFont(const std::string& face, int points) {
    // The dialogs were laid out in these faces; one metric-compatible face stands for all.
    static const char* const kSansFaces[] = {"Helv", "MS Sans Serif", "MS Shell Dlg", "Arial",
                                             "System"};
    QString family = QString::fromStdString(face);
    for (const char* f : kSansFaces)
        if (face == f) family = "Liberation Sans";
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points > 0 ? points : 8);
    return font;
}

TDialogUnits::TDialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width of the 52 letters, rounded: a total of 312 pixels gives 312 / 26 = 12,
    // then 13 / 2 = 6. The floor of 1 keeps a font without usable metrics from collapsing every
    // size to zero.
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    baseY_ = std::max(1, fm.height());
}

// Four horizontal units make one average letter width and eight vertical units one font height.
// With a base of 6, 10 units are 15 pixels and 1 unit, 1.5 pixels, rounds up to 2.
int TDialogUnits::X(int units) const { return static_cast<int>(std::lround(units * baseX_ / 4.0)); }
int TDialogUnits::Y(int units) const { return static_cast<int>(std::lround(units * baseY_ / 8.0)); }

QRect TDialogUnits::Rect(int x, int y, int cx, int cy) const {
    // The size is converted apart from the position, so that controls of equal units are equally
    // large in pixels wherever they stand. The right edge can therefore differ by a pixel from X(x
    // + cx).
    return QRect(X(x), Y(y), X(cx), Y(cy));
}

// The dialog widget hands Escape and its close box to the dialog's Cancel (in a
// modeless dialog Escape is the command Cancel, which the dialog may answer as it
// will). A child dialog also keeps Enter: it goes to its OK, never to the parent's.
class TDialog::Widget : public QDialog {
public:
    Widget(TDialog& owner, QWidget* parent, Qt::WindowFlags flags, bool child)
        : QDialog(parent, flags), owner_(owner), child_(child) {
        // A dialog is made a window whatever its flags say; a child is put back inside.
        if (child_) setWindowFlags(Qt::Widget);
    }
    void reject() override { owner_.CmCancel(); }
    // Ends the exec() loop through the base class, passing by the overridden reject(), which would
    // lead back to CmCancel.
    void End(int result) { QDialog::done(result); }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // A spontaneous show comes from the window system, such as a restore after minimizing; the
        // user's focus and selection must survive it.
        if (!child_ && !e->spontaneous()) SelectInitialEdit(this);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Escape in a modeless dialog is the command Cancel, answered as the dialog will.
        if (!child_ && !owner_.IsModal() && e->modifiers() == Qt::NoModifier &&
            e->key() == Qt::Key_Escape) {
            owner_.EvCommand(IDCANCEL);
            e->accept();
            return;
        }
        if (child_ && e->modifiers() == Qt::NoModifier &&
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            owner_.EvCommand(IDOK);
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    TDialog& owner_;
    bool child_;
};

// units_ is computed from template_, so template_ has to be initialized first. An unknown resource
// id leaves template_ null; construction still succeeds with a default font, and CreateHandle is
// where it fails.
TDialog::TDialog(TWindow* parent, uint32 resId, TModule* module)
    : TWindow(parent),
      resId_(resId),
      module_(module ? module : &ApplicationModule()),
      template_(FindDialogResource(resId)),
      units_(template_ ? DialogFont(template_->fontName, template_->fontPoints)
                       : DialogFont("Helv", 8)) {}

// Only the address of the template is kept, so the caller's template must outlive the dialog.
TDialog::TDialog(TWindow* parent, const DialogResource& dialogTemplate, TModule* module)
    : TWindow(parent),
      resId_(dialogTemplate.id),
      module_(module ? module : &ApplicationModule()),
      template_(&dialogTemplate),
      units_(DialogFont(dialogTemplate.fontName, dialogTemplate.fontPoints)) {}

TDialog::~TDialog() {
    // A control destroyed after the dialog must not call RemoveControl on it; a null dialog_ tells
    // its destructor so.
    for (TControl* c : controls_) c->dialog_ = nullptr;
}

void TDialog::RemoveControl(TControl* control) { std::erase(controls_, control); }

QWidget* TDialog::CreateHandle(QWidget* parentWidget) {
    if (!template_) {
        AssertionFailed("dialog template exists", __FILE__, __LINE__);
        return nullptr;
    }
    Qt::WindowFlags flags = child_ ? Qt::Widget : Qt::Dialog;
    if (!template_->hasCaption && !child_) flags |= Qt::FramelessWindowHint;
    auto* dialog = new Widget(*this, parentWidget, flags, child_);
    if (!template_->hasCaption && !child_) {
        // A thin border stands where the title bar would be.
        dialog->setObjectName("vekThinBorder");
        // The selector names the object, so the border is not inherited by the controls inside.
        dialog->setStyleSheet("#vekThinBorder { border: 1px solid black; }");
    }
    // Must come before the controls are made: they inherit this font, and MakeControl measures it
    // to decide whether a static wraps. It is the font units_ was computed from.
    dialog->setFont(DialogFont(template_->fontName, template_->fontPoints));
    dialog->setWindowTitle(QString::fromStdString(template_->caption));
    if (child_)
        dialog->resize(units_.X(template_->cx), units_.Y(template_->cy));
    else
        dialog->setFixedSize(units_.X(template_->cx), units_.Y(template_->cy));

    const auto& controls = template_->controls;
    // Holds the widgets at the indices of their template entries; the label passes below need
    // every control to exist.
    std::vector<QWidget*> made(controls.size(), nullptr);
    QButtonGroup* radioGroup = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DialogControlResource& c = controls[i];
        QWidget* w = nullptr;
        // A control object registered under this id may supply its own widget, and the first to
        // give one wins. The id -1 is never matched, since several entries may carry it. Without
        // such a widget the standard one is made.
        for (TControl* control : controls_)
            if (control->GetId() == c.id && c.id != -1 && !w)
                w = control->MakeWidget(dialog, c, *template_);
        if (!w) w = MakeControl(dialog, c);
        QRect place = units_.Rect(c.x, c.y, c.cx, c.cy);
        // A combo box's height in a template includes its dropped list.
        if (c.kind == ControlKind::ComboBox)
            place.setHeight(std::min(place.height(), w->sizeHint().height()));
        w->setGeometry(place);
        w->setProperty(kControlIdProperty, c.id);
        made[i] = w;
        // Radio buttons are exclusive within their template group only: a
        // group starts at a marked button or after any other control.
        if (c.kind == ControlKind::RadioButton) {
            // For the entries radio, radio, static, radio, the first two form one group and the
            // last another, even without a group style.
            const bool starts = (c.style & kStyleGroup) || i == 0 ||
                                controls[i - 1].kind != ControlKind::RadioButton || !radioGroup;
            if (starts) {
                radioGroup = new QButtonGroup(dialog);
                radioGroup->setExclusive(true);
            }
            // Without explicit groups Qt would treat all the radio buttons of one parent as
            // exclusive together.
            radioGroup->addButton(qobject_cast<QAbstractButton*>(w));
        } else {
            radioGroup = nullptr;
        }
    }
    // Runs once everything is placed, because a label measures its free room against its siblings
    // and may push them aside.
    for (QWidget* w : made) FitLabel(qobject_cast<QLabel*>(w));
    // A label's shortcut letter moves the focus to the field after it.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(made[i]);
        if (!label || controls[i].kind != ControlKind::Static || !HasMnemonic(controls[i].text))
            continue;
        // Further labels and group boxes are passed over, but any other kind that takes no focus
        // from a label, such as a push button, ends the search, so that the letter does not jump
        // to an unrelated field.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (TakesLabelFocus(controls[j].kind)) {
                label->setBuddy(made[j]);
                break;
            }
            if (controls[j].kind != ControlKind::Static &&
                controls[j].kind != ControlKind::GroupBox)
                break;
        }
    }
    return dialog;
}

QWidget* TDialog::MakeControl(QWidget* parent, const DialogControlResource& c) {
    const QString text = QString::fromStdString(c.text);
    const int id = c.id;
    auto commandOnClick = [this, id](QAbstractButton* button) {
        // clicked is raised by the user, not by setChecked, so moving data into check boxes and
        // radio buttons sends no commands.
        QObject::connect(button, &QAbstractButton::clicked,
                         [this, id] { EvCommand(static_cast<uint32>(id)); });
    };
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::BitmapButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.kind == ControlKind::DefPushButton ||
                               (c.kind == ControlKind::BitmapButton && id == 1));
            // A QPushButton in a dialog is auto-default, which would let whichever button has the
            // focus take Enter from the default one.
            button->setAutoDefault(false);
            commandOnClick(button);
            return button;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, parent);
            const Qt::Alignment h = c.align == TextAlign::Center  ? Qt::AlignHCenter
                                    : c.align == TextAlign::Right ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
            label->setAlignment(h | Qt::AlignTop);
            // A static taller than one line wraps its text, as dialog statics do.
            label->setWordWrap(units_.Y(c.cy) >= 2 * QFontMetrics(parent->font()).height() - 2);
            return label;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(text, parent);
        case ControlKind::Shade: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
            return frame;
        }
        case ControlKind::Gauge: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(50);
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::Picture: {
            auto* label = new QLabel(parent);
            const QPixmap pixmap = BitmapPixmap(c.bitmap);
            const QSize room = units_.Rect(c.x, c.y, c.cx, c.cy).size();
            // The picture is scaled to fit its place with its proportions kept; a bitmap that
            // cannot be had leaves the label blank.
            if (!pixmap.isNull())
                label->setPixmap(pixmap.scaled(room, Qt::KeepAspectRatio, Qt::FastTransformation));
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        case ControlKind::Edit:
            return new QLineEdit(text, parent);
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, parent);
            commandOnClick(box);
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent);
            commandOnClick(radio);
            return radio;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable((c.style & kStyleDropDown) != 0);
            // Otherwise pressing Enter in the edit field would add the typed text to the list.
            if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode((c.style & kStyleMultiSelect)
                                       ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
            return list;
        }
        case ControlKind::SpreadSheet:
        case ControlKind::TabCtl: {
            // Without its control object the place stays an empty frame.
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            return frame;
        }
    }
    // Reached by a kind without a case; CreateHandle uses the result unchecked, so there must be a
    // widget.
    return new QWidget(parent);
}

void TDialog::SetupWindow() {
    // All controls are bound before any data moves, since a transfer works on the widgets. A
    // control whose id has no widget stays unbound.
    for (TControl* control : controls_)
        if (QWidget* w = GetDlgItem(control->GetId())) control->Bind(w);
    TransferData(tdSetData);
}

void TDialog::TransferData(TTransferDirection direction) {
    for (TControl* control : controls_) control->TransferBound(direction);
}

QWidget* TDialog::GetDlgItem(int id) const {
    QWidget* dialog = GetHandle();
    if (!dialog) return nullptr;
    // Only direct children are searched, so the controls of a nested child dialog are not found
    // here. Of several with one id the first is answered.
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant v = w->property(kControlIdProperty);
        // Without the validity check an untagged widget would read as id 0.
        if (v.isValid() && v.toInt() == id) return w;
    }
    return nullptr;
}

int TDialog::Execute() {
    // Set before the window exists, because the widget's key handling and CloseWindow depend on
    // it.
    modal_ = true;
    if (!TWindow::Create()) return -1;
    auto* dialog = AsDialog(GetHandle());
    // Blocks until CloseWindow ends the loop with its value. The widget outlives the loop and is
    // destroyed here; -1 above means that it could not be created.
    returnValue_ = dialog->exec();
    TWindow::Destroy();
    return returnValue_;
}

bool TDialog::Create() {
    modal_ = false;
    return TWindow::Create();
}

void TDialog::CmOk() {
    // A refusal leaves the dialog open and the bound data untouched. The data must be read before
    // CloseWindow, which in a modeless dialog destroys the widgets.
    if (!CanClose()) return;
    TransferData(tdGetData);
    CloseWindow(IDOK);
}
void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int retValue) {
    returnValue_ = retValue;
    // Widget declares no Q_OBJECT, so qobject_cast cannot tell it from another QDialog. Without a
    // window only the return value is recorded.
    auto* dialog = dynamic_cast<Widget*>(GetHandle());
    if (!dialog) return;
    // A modal dialog only leaves its loop here, and Execute destroys it afterwards; a modeless one
    // has no such caller and is destroyed at once.
    if (modal_)
        dialog->End(retValue);
    else
        Destroy();
}

bool TDialog::EvCommand(uint32 id) {
    if (id == IDOK) {
        CmOk();
        return true;
    }
    if (id == IDCANCEL) {
        CmCancel();
        return true;
    }
    return TWindow::EvCommand(id);
}

// --- controls ---

TControl::TControl(TDialog* parent, int id) : TWindow(parent), dialog_(parent), id_(id) {
    if (dialog_) dialog_->AddControl(this);
}

TControl::~TControl() {
    if (dialog_) dialog_->RemoveControl(this);
}

TStatic::TStatic(TDialog* parent, int id, unsigned textLimit)
    : TControl(parent, id), textLimit_(textLimit) {}

void TStatic::SetText(const std::string& text) {
    std::string shown = text;
    // A limit of 0 means no limit.
    if (textLimit_ > 0 && shown.size() > textLimit_) shown.resize(textLimit_);
    if (auto* label = qobject_cast<QLabel*>(GetHandle())) {
        label->setText(QString::fromStdString(shown));
        // The new text may be wider than the place made for the old one.
        FitLabel(label);
    }
}

std::string TStatic::GetText() const {
    if (auto* label = qobject_cast<QLabel*>(GetHandle())) return label->text().toStdString();
    return {};
}

void TGauge::SetMinimum(int16 value) {
    if (auto* bar = qobject_cast<QProgressBar*>(GetHandle())) bar->setMinimum(value);
}

void TGauge::SetMaximum(int16 value) {
    // Qt resets the bar when its value falls outside a new range, so the range goes first and the
    // value after: lowering the maximum to 40 while the bar stands at 50 loses the 50.
    if (auto* bar = qobject_cast<QProgressBar*>(GetHandle())) bar->setMaximum(value);
}

void TGauge::SetValue(int16 value) {
    // A value outside the range shows as the nearest end.
    if (auto* bar = qobject_cast<QProgressBar*>(GetHandle()))
        bar->setValue(std::clamp<int>(value, bar->minimum(), bar->maximum()));
}

int16 TGauge::GetMinimum() const {
    auto* bar = qobject_cast<QProgressBar*>(GetHandle());
    return bar ? static_cast<int16>(bar->minimum()) : 0;
}

int16 TGauge::GetMaximum() const {
    auto* bar = qobject_cast<QProgressBar*>(GetHandle());
    return bar ? static_cast<int16>(bar->maximum()) : 0;
}

int16 TGauge::GetValue() const {
    auto* bar = qobject_cast<QProgressBar*>(GetHandle());
    return bar ? static_cast<int16>(bar->value()) : 0;
}

void TGauge::Refresh() {
    // Paints at once instead of waiting for the event loop, so progress shows during work that
    // does not return to it.
    if (QWidget* w = GetHandle()) w->repaint();
}

void TCheckBox::SetCheck(int state) {
    if (auto* box = qobject_cast<QAbstractButton*>(GetHandle())) {
        // A push button is not checkable by default and would ignore setChecked. States other than
        // BF_CHECKED clear the mark, though Qt keeps the checked button of an exclusive group
        // until another one is checked.
        box->setCheckable(true);
        box->setChecked(state == BF_CHECKED);
    }
}

int TCheckBox::GetCheck() const {
    const auto* box = qobject_cast<const QAbstractButton*>(GetHandle());
    return box && box->isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

void TCheckBox::Transfer(uint16& state, TTransferDirection direction) {
    if (direction == tdSetData)
        SetCheck(state);
    else
        state = static_cast<uint16>(GetCheck());
}

bool TCheckBox::TransferBound(TTransferDirection direction) {
    // Without bound data the control takes no part in the dialog's transfer, which is not an
    // error.
    if (!transfer_) return false;
    Transfer(*transfer_, direction);
    return true;
}

bool TDialog::ControlsCanClose() {
    // The first control to refuse ends the check; those after it are not asked.
    for (TControl* control : controls_)
        if (!control->CanClose()) return false;
    return true;
}

}  // namespace vek
