// edit.h — single-line edit controls with a text limit and a validator: the validator refuses
// keys outside its character set as they are typed, judges the whole text, reports a refusal
// and moves a value between the text and the data behind the edit.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/owl/dialog.h"

namespace vek {

class TValidator {
public:
    enum : unsigned { voTransfer = 0x1 };
    virtual ~TValidator() = default;
    // Whether a text being typed may stand (a key that would break it is refused).
    virtual bool IsValidInput(const std::string& /*text*/) const { return true; }
    // The text as it stands once the validator has put in what it fills itself (upper case,
    // literals that must follow); the text itself by default.
    virtual std::string AdjustInput(const std::string& text) const { return text; }
    // Whether the finished text is acceptable.
    virtual bool IsValid(const std::string& text) const { return IsValidInput(text); }
    // Tells the user why the text was refused.
    virtual void Error(TWindow* /*owner*/) {}
    // Moves the value between the text and the data (get: text to data). Answers the size of
    // the data moved, 0 when the validator moves none.
    virtual unsigned Transfer(std::string& /*text*/, void* /*data*/,
                              TTransferDirection /*direction*/) {
        return 0;
    }
    void SetOption(unsigned option) { options_ |= option; }
    void UnsetOption(unsigned option) { options_ &= ~option; }
    bool HasOption(unsigned option) const { return (options_ & option) != 0; }

private:
    unsigned options_ = 0;
};

// Shows why a typed text was refused: owned by the dialog the window is on (else the main
// window), captioned with the program's name, with the exclamation icon; task-modal without
// any window.
// A refusal of an edit field names the field by its label ("Width (ft): Value not in range ...").
void ReportValidatorRefusal(TWindow* owner, const std::string& text);
// Keys a number field or cell does not take, named in a tip at the field while it has the
// focus, so that a refused key never vanishes without a sign.
void ShowRefusedKeys(QWidget* field, const QString& keys);

// Accepts only the characters of its set, written with ranges ("0-9+-.").
class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const std::string& set);
    bool IsValidInput(const std::string& text) const override;
    bool Allows(char c) const;
    // Takes a character out of the set.
    void Remove(char c);

private:
    std::string chars_;  // the set, spelled out
};

// What a one-line and a multi-line edit share: a text limit, a modified mark set by the user's
// typing and cleared by the program, and a handler told of every change the user makes.
class TTextControl : public TControl {
public:
    // At most textLimit - 1 characters (0: no limit).
    TTextControl(TDialog* parent, int id, unsigned textLimit)
        : TControl(parent, id), textLimit_(textLimit) {}

    unsigned GetTextLimit() const { return textLimit_; }
    // Set by the user's typing, cleared by the program; SetText leaves it alone.
    bool IsModified() const { return modified_; }
    void ClearModify() { modified_ = false; }
    void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    // The user changed the text.
    void UserChanged() {
        modified_ = true;
        if (onChange_) onChange_();
    }

private:
    unsigned textLimit_;
    bool modified_ = false;
    std::function<void()> onChange_;
};

class TEdit : public TTextControl {
public:
    TEdit(TDialog* parent, int id, unsigned textLimit = 0);
    ~TEdit() override;

    std::string GetText() const;
    // Writes the text without marking the edit modified. A text longer than the limit (a
    // stored value outside the field's range) is shown whole; typing is limited beyond it.
    void SetText(const std::string& text);
    // The edit owns its validator.
    void SetValidator(std::unique_ptr<TValidator> validator);
    TValidator* GetValidator() const { return validator_.get(); }
    // Whether the text passes the validator; a refused text is reported when asked to.
    bool IsValid(bool reportError = false);
    // Moves the value through the validator's transfer (when it has the transfer option).
    unsigned Transfer(void* data, TTransferDirection direction);
    bool CanClose() override { return IsValid(true); }

    QWidget* MakeWidget(QWidget* parent, const DialogControlResource& control,
                        const DialogResource& dialog) override;

private:
    class Filter;
    std::unique_ptr<TValidator> validator_;
};

// A multi-line edit (notes).
class TMultiLineEdit : public TTextControl {
public:
    TMultiLineEdit(TDialog* parent, int id, unsigned textLimit = 0);
    std::string GetText() const;
    // Writes the text without marking the edit modified.
    void SetText(const std::string& text);
    QWidget* MakeWidget(QWidget* parent, const DialogControlResource& control,
                        const DialogResource& dialog) override;

private:
    bool writing_ = false;
    int writtenLength_ = 0;
};

}  // namespace vek
