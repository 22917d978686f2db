/*
 * Puts dialog edit controls over Qt's line and plain-text edits, with a validator between the user
 * and the text. Typing in a single-line edit passes through Filter, which asks the edit's current
 * validator to adjust and judge it; the finished text is judged by IsValid, which CanClose calls.
 * The multi-line edit has no validator and applies its limit after each change. Both tell typing
 * from program writes, so that typing alone marks the text modified.
 */
#include "platform/owl/edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/owl/application.h"
#include "platform/owl/framewin.h"
#include "resources/ids.h"

namespace vek {

// Spells the ranges out once, so that Allows is a plain search. A dash between two characters
// makes a range: "A-F" adds six characters. In "-5" or "5-" the dash stands for itself, and a
// range written backwards adds nothing.
TFilterValidator::TFilterValidator(const std::string& set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i + 2 < set.size() && set[i + 1] == '-') {
            // The counter is an int because an unsigned char could never pass 255 and would loop
            // for ever on a range ending there.
            for (int c = static_cast<unsigned char>(set[i]);
                 c <= static_cast<unsigned char>(set[i + 2]); ++c)
                chars_ += static_cast<char>(c);
            i += 2;
        } else {
            chars_ += set[i];
        }
    }
}

bool TFilterValidator::Allows(char c) const { return chars_.find(c) != std::string::npos; }

void TFilterValidator::Remove(char c) { std::erase(chars_, c); }

bool TFilterValidator::IsValidInput(const std::string& text) const {
    return std::all_of(text.begin(), text.end(), [this](char c) { return Allows(c); });
}

void ShowRefusedKeys(QWidget* field, const QString& keys) {
    if (!field || !field->hasFocus() || keys.isEmpty()) return;
    const std::string text = ApplicationText(kStrKeyRefused, keys.toStdString().c_str());
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       QString::fromStdString(text), field);
}

// Refuses a key as it is typed when the text would no longer fit the validator; a key a number
// field does not take is named in a tip at the field.
class TEdit::Filter : public QValidator {
public:
    Filter(TEdit& edit, QObject* parent) : QValidator(parent), edit_(edit) {}
    // Answers Acceptable or Invalid, never Intermediate. Qt drops a key that gives Invalid, so a
    // text that is merely unfinished has to pass IsValidInput. The validator is fetched at each
    // call, so SetValidator takes effect on an existing widget.
    State validate(QString& input, int& pos) const override {
        const TValidator* v = edit_.GetValidator();
        if (!v) return Acceptable;
        const std::string typed = input.toStdString();
        const std::string adjusted = v->AdjustInput(typed);
        if (!v->IsValidInput(adjusted)) {
            if (const auto* filter = dynamic_cast<const TFilterValidator*>(v)) {
                QString keys;
                // Names each refused character once. When the set allows all of them and the text
                // fails for another reason, the list stays empty and no tip appears.
                for (const QChar c : input)
                    if (!filter->Allows(c.toLatin1()) && !keys.contains(c)) keys += c;
                ShowRefusedKeys(edit_.GetHandle(), keys);
            }
            return Invalid;
        }
        if (adjusted != typed) {
            // Read before the input is replaced: with the cursor at the end of "ab" and an
            // adjusted text "AB-", the position goes from 2 to 3. A cursor inside the text keeps
            // its position.
            const bool atEnd = pos == input.size();
            input = QString::fromStdString(adjusted);
            if (atEnd) pos = static_cast<int>(input.size());
        }
        return Acceptable;
    }

private:
    TEdit& edit_;
};

TEdit::TEdit(TDialog* parent, int id, unsigned textLimit) : TTextControl(parent, id, textLimit) {}

TEdit::~TEdit() = default;

QWidget* TEdit::MakeWidget(QWidget* parent, const DialogControlResource& control,
                           const DialogResource&) {
    auto* line = new QLineEdit(QString::fromStdString(control.text), parent);
    // The limit counts one more than the characters allowed: 11 admits 10. With 0 or 1 the line
    // edit keeps Qt's own maximum.
    if (GetTextLimit() > 1) line->setMaxLength(static_cast<int>(GetTextLimit() - 1));
    line->setValidator(new Filter(*this, line));
    if (control.align == TextAlign::Right) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (control.align == TextAlign::Center) line->setAlignment(Qt::AlignCenter);
    // Only the user's edits count: setText raises no textEdited.
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString&) { UserChanged(); });
    return line;
}

std::string TEdit::GetText() const {
    const auto* line = qobject_cast<const QLineEdit*>(GetHandle());
    return line ? line->text().toStdString() : std::string();
}

void TEdit::SetText(const std::string& text) {
    auto* line = qobject_cast<QLineEdit*>(GetHandle());
    if (!line) return;
    const QString shown = QString::fromStdString(text);
    const int limit = GetTextLimit() > 1 ? static_cast<int>(GetTextLimit() - 1) : 32767;
    // Must come before setText, which cuts a text at the maximum length. With a limit of 5, a text
    // of 6 characters raises the maximum from 4 to 6; the next short text brings it back to 4.
    line->setMaxLength(std::max(limit, static_cast<int>(shown.size())));
    line->setText(shown);
}

void TEdit::SetValidator(std::unique_ptr<TValidator> validator) {
    validator_ = std::move(validator);
}

bool TEdit::IsValid(bool reportError) {
    if (!validator_ || validator_->IsValid(GetText())) return true;
    if (reportError) {
        // The focus moves after the report, so that it ends in the field once a message box shown
        // by Error has closed.
        validator_->Error(this);
        SetFocus();
    }
    return false;
}

unsigned TEdit::Transfer(void* data, TTransferDirection direction) {
    if (!validator_ || !validator_->HasOption(TValidator::voTransfer) || !data) return 0;
    std::string text = GetText();
    const unsigned size = validator_->Transfer(text, data, direction);
    if (direction == tdSetData) SetText(text);
    return size;
}

TMultiLineEdit::TMultiLineEdit(TDialog* parent, int id, unsigned textLimit)
    : TTextControl(parent, id, textLimit) {}

QWidget* TMultiLineEdit::MakeWidget(QWidget* parent, const DialogControlResource& control,
                                    const DialogResource&) {
    auto* edit = new QPlainTextEdit(QString::fromStdString(control.text), parent);
    // Program writes raise textChanged too, unlike the line edit's textEdited; writing_ keeps them
    // from counting as the user's.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
        if (writing_) return;
        // Typing beyond the limit is taken back at once; a longer text the program wrote
        // keeps its length.
        if (GetTextLimit() > 1) {
            const QString text = edit->toPlainText();
            // With a limit of 101, a written text of 150 characters lets the user type up to 150
            // until the next SetText; after one of 20 the bound is 100.
            const int limit = std::max(static_cast<int>(GetTextLimit() - 1), writtenLength_);
            if (text.size() > limit) {
                // setPlainText raises textChanged again inside this handler, and the flag stops
                // the recursion. It also sends the cursor to the start, hence the move to the end.
                writing_ = true;
                edit->setPlainText(text.left(limit));
                edit->moveCursor(QTextCursor::End);
                writing_ = false;
            }
        }
        UserChanged();
    });
    return edit;
}

std::string TMultiLineEdit::GetText() const {
    const auto* edit = qobject_cast<const QPlainTextEdit*>(GetHandle());
    return edit ? edit->toPlainText().toStdString() : std::string();
}

void TMultiLineEdit::SetText(const std::string& text) {
    auto* edit = qobject_cast<QPlainTextEdit*>(GetHandle());
    if (!edit) return;
    writing_ = true;
    const QString shown = QString::fromStdString(text);
    writtenLength_ = static_cast<int>(shown.size());
    edit->setPlainText(shown);
    writing_ = false;
}

// The name of an edit field: the text of the label put before it, without its mnemonic mark
// and colon.
std::string FieldName(const TWindow* field) {
    const QWidget* w = field ? field->GetHandle() : nullptr;
    if (!w || !w->parentWidget() || !dynamic_cast<const TEdit*>(field)) return {};
    const QLabel* label = nullptr;
    // Keeps the last label met before the field itself, so the order of the parent's children
    // decides which label names it.
    for (const QObject* child : w->parentWidget()->children()) {
        if (child == w) break;
        if (const auto* l = qobject_cast<const QLabel*>(child)) label = l;
    }
    if (!label) return {};
    // "&Width (ft) :" gives "Width (ft)": the second trim takes the space left before the colon.
    QString name = label->text().remove('&').trimmed();
    while (name.endsWith(':')) name.chop(1);
    return name.trimmed().toStdString();
}

void ReportValidatorRefusal(TWindow* owner, const std::string& refusal) {
    const std::string name = FieldName(owner);
    const std::string text =
        name.empty() ? refusal : ApplicationText(kStrFieldRefusal, name.c_str(), refusal.c_str());
    TApplication* app = TApplication::Current();
    const std::string caption = app ? app->GetName() : std::string("VEK");
    TWindow* dialog = owner;
    while (dialog && !dynamic_cast<TDialog*>(dialog)) dialog = dialog->GetParent();
    if (dialog || (app && app->GetMainWindow()))
        MessageBox(dialog ? dialog : app->GetMainWindow(), text, caption,
                   MB_OK | MB_ICONEXCLAMATION);
    else
        MessageBox(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace vek
