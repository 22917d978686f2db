#include "platform/owl/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "platform/core/messagebox.h"
#include "platform/owl/pixmaps.h"

namespace vek {
namespace {

constexpr const char* kControlIdProperty = "vekControlId";

QDialog* AsDialog(QWidget* w) { return qobject_cast<QDialog*>(w); }

}  // namespace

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
    baseX_ = std::max(1, (letters / 26 + 1) / 2);
    baseY_ = std::max(1, fm.height());
}

int TDialogUnits::X(int units) const { return static_cast<int>(std::lround(units * baseX_ / 4.0)); }
int TDialogUnits::Y(int units) const { return static_cast<int>(std::lround(units * baseY_ / 8.0)); }

QRect TDialogUnits::Rect(int x, int y, int cx, int cy) const {
    return QRect(X(x), Y(y), X(cx), Y(cy));
}

// The dialog widget hands Escape and its close box to the dialog's Cancel.
class TDialog::Widget : public QDialog {
public:
    Widget(TDialog& owner, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), owner_(owner) {}
    void reject() override { owner_.CmCancel(); }
    void End(int result) { QDialog::done(result); }

private:
    TDialog& owner_;
};

TDialog::TDialog(TWindow* parent, uint32 resId, TModule* module)
    : TWindow(parent),
      resId_(resId),
      module_(module ? module : &ApplicationModule()),
      template_(FindDialogResource(resId)),
      units_(template_ ? DialogFont(template_->fontName, template_->fontPoints)
                       : DialogFont("Helv", 8)) {}

TDialog::~TDialog() {
    for (TControl* c : controls_) c->dialog_ = nullptr;
}

void TDialog::RemoveControl(TControl* control) { std::erase(controls_, control); }

QWidget* TDialog::CreateHandle(QWidget* parentWidget) {
    if (!template_) {
        AssertionFailed("dialog template exists", __FILE__, __LINE__);
        return nullptr;
    }
    Qt::WindowFlags flags = Qt::Dialog;
    if (!template_->hasCaption) flags |= Qt::FramelessWindowHint;
    auto* dialog = new Widget(*this, parentWidget, flags);
    if (!template_->hasCaption) {
        // A thin border stands where the title bar would be.
        dialog->setObjectName("vekThinBorder");
        dialog->setStyleSheet("#vekThinBorder { border: 1px solid black; }");
    }
    dialog->setFont(DialogFont(template_->fontName, template_->fontPoints));
    dialog->setWindowTitle(QString::fromStdString(template_->caption));
    dialog->setFixedSize(units_.X(template_->cx), units_.Y(template_->cy));
    for (const DialogControlResource& c : template_->controls) {
        QWidget* w = MakeControl(dialog, c);
        w->setGeometry(units_.Rect(c.x, c.y, c.cx, c.cy));
        w->setProperty(kControlIdProperty, c.id);
    }
    return dialog;
}

QWidget* TDialog::MakeControl(QWidget* parent, const DialogControlResource& c) {
    const QString text = QString::fromStdString(c.text);
    const int id = c.id;
    auto commandOnClick = [this, id](QAbstractButton* button) {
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
        case ControlKind::ComboBox:
            return new QComboBox(parent);
        case ControlKind::ListBox:
            return new QListWidget(parent);
    }
    return new QWidget(parent);
}

void TDialog::SetupWindow() {
    for (TControl* control : controls_)
        if (QWidget* w = GetDlgItem(control->GetId())) control->Bind(w);
}

QWidget* TDialog::GetDlgItem(int id) const {
    QWidget* dialog = GetHandle();
    if (!dialog) return nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant v = w->property(kControlIdProperty);
        if (v.isValid() && v.toInt() == id) return w;
    }
    return nullptr;
}

int TDialog::Execute() {
    modal_ = true;
    if (!TWindow::Create()) return -1;
    auto* dialog = AsDialog(GetHandle());
    returnValue_ = dialog->exec();
    TWindow::Destroy();
    return returnValue_;
}

bool TDialog::Create() {
    modal_ = false;
    return TWindow::Create();
}

void TDialog::CmOk() { CloseWindow(IDOK); }
void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int retValue) {
    returnValue_ = retValue;
    auto* dialog = dynamic_cast<Widget*>(GetHandle());
    if (!dialog) return;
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
    if (textLimit_ > 0 && shown.size() > textLimit_) shown.resize(textLimit_);
    if (auto* label = qobject_cast<QLabel*>(GetHandle()))
        label->setText(QString::fromStdString(shown));
}

std::string TStatic::GetText() const {
    if (auto* label = qobject_cast<QLabel*>(GetHandle())) return label->text().toStdString();
    return {};
}

void TGauge::SetMinimum(int16 value) {
    if (auto* bar = qobject_cast<QProgressBar*>(GetHandle())) bar->setMinimum(value);
}

void TGauge::SetMaximum(int16 value) {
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
    if (QWidget* w = GetHandle()) w->repaint();
}

void TCheckBox::SetCheck(int state) {
    if (auto* box = qobject_cast<QCheckBox*>(GetHandle())) box->setChecked(state != 0);
}

int TCheckBox::GetCheck() const {
    const auto* box = qobject_cast<const QCheckBox*>(GetHandle());
    return box && box->isChecked() ? 1 : 0;
}

}  // namespace vek
