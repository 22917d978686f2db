// validtrs.h — the numeric and picture validators of the input and setup dialogs, and the unit
// edit fields that show a converter's value in the run's units with the unit in their label.
#pragma once
#include <memory>
#include <string>

#include "nobject/converter.h"
#include "platform/owl/edit.h"

namespace vek {

// A 32-bit float within minimum and maximum (both included), typed from "0-9+-.", written with
// the format ("%.2f" without one). A minus sign is typed also where the minimum is not negative:
// the value is then refused with the range, never taken without its sign.
class FFloat32RangeValidator : public TFilterValidator {
public:
    FFloat32RangeValidator(float32 minimum, float32 maximum, int16 editWidth,
                           const char* format = nullptr);
    bool IsValid(const std::string& text) const override;
    // "Value not in range %f to %f", captioned with the program's name.
    void Error(TWindow* owner) override;
    // Get: the text read as a double, kept as a float; set: the value written with the format.
    unsigned Transfer(std::string& text, void* data, TTransferDirection direction) override;

    float32 GetMinimum() const { return minimum_; }
    float32 GetMaximum() const { return maximum_; }

private:
    float32 minimum_, maximum_;
    int16 editWidth_;
    std::string format_;
};

// A whole number within minimum and maximum (both included), typed from "0-9+-"; as for the
// float, a minus sign below a minimum of 0 is refused with the range. The whole typed number is
// compared, so 70000 is out of a 16-bit range rather than wrapped into it.
class FIntegerRangeValidator : public TFilterValidator {
public:
    FIntegerRangeValidator(long minimum, long maximum, int16 editWidth);
    bool IsValid(const std::string& text) const override;
    long GetMinimum() const { return minimum_; }
    long GetMaximum() const { return maximum_; }

protected:
    template <class T>
    unsigned TransferInteger(std::string& text, void* data, TTransferDirection direction) const;
    long minimum_, maximum_;
    int16 editWidth_;
};

// A validator of the kind V, made with the arguments, that moves the value itself through its
// edit's transfer rather than the edit's text (for an edit without a unit converter).
template <class V, class... A>
std::unique_ptr<V> TransferValidator(A... args) {
    auto validator = std::make_unique<V>(args...);
    validator->SetOption(TValidator::voTransfer);
    return validator;
}

// A 16-bit integer: "Value not in range %d to %d"; transfers an int16 written with "%d".
class FInt16RangeValidator : public FIntegerRangeValidator {
public:
    FInt16RangeValidator(int16 minimum, int16 maximum, int16 editWidth);
    void Error(TWindow* owner) override;
    unsigned Transfer(std::string& text, void* data, TTransferDirection direction) override;
};

// A 32-bit integer: "Value not in range %ld to %ld"; transfers an int32 written with "%ld".
class FInt32RangeValidator : public FIntegerRangeValidator {
public:
    FInt32RangeValidator(int32 minimum, int32 maximum, int16 editWidth);
    void Error(TWindow* owner) override;
    unsigned Transfer(std::string& text, void* data, TTransferDirection direction) override;
};

// A text that fits a picture. Pictures are made of literal characters (case-sensitive) and
// these marks: '#' a digit, '?' a letter, '&' a letter turned upper case, '!' any character
// turned upper case, '@' any character, ';' the next character literally, "[...]" an optional
// part, "{...}" a group, ',' between alternatives of a group or optional part, and '*' with an
// optional count before a character or group that repeats it. "[Average][DGAC][OGAC][PCC]"
// takes any of the four names. An empty text always fits. While typing, a text that can still
// be completed to fit is let stand.
class FPictureValidator : public TValidator {
public:
    // messageId: the string-table report, formatted with the picture where it says "%s".
    // autoFill: literal characters that must come next are added as soon as they are due.
    FPictureValidator(const std::string& picture, uint32 messageId, bool autoFill = false);
    ~FPictureValidator() override;
    bool IsValidInput(const std::string& text) const override;
    bool IsValid(const std::string& text) const override;
    std::string AdjustInput(const std::string& text) const override { return Complete(text); }
    void Error(TWindow* owner) override;
    // The text itself, moved as a std::string.
    unsigned Transfer(std::string& text, void* data, TTransferDirection direction) override;
    // The text with the upper-case marks applied and, with auto-fill, the literals that must
    // follow added; unchanged when it cannot fit.
    std::string Complete(const std::string& text) const;

    const std::string& GetPicture() const { return picture_; }
    // Whether the picture itself is well formed (balanced groups); an ill-formed one takes
    // only the empty text.
    bool IsPictureValid() const;

    struct Node;

private:
    std::string picture_;
    uint32 messageId_;
    bool autoFill_;
    std::unique_ptr<Node> root_;
};

// An edit whose label (a static of the same dialog) names the unit of its value.
class FEditConverter : public TEdit {
public:
    // The edit takes the validator and switches its transfer on.
    FEditConverter(TDialog* parent, int editId, unsigned textLength, int labelId,
                   TValidator* validator);
    TStatic& GetLabel() { return label_; }
    // A value the program showed and the user has not edited passes: a stored value outside
    // the field's range is checked only once it is edited.
    bool CanClose() override;

protected:
    // Set data: the label becomes its first text followed by " (", the unit and "):" (an
    // empty label the unit alone).
    void ShowUnit(const char* unit);
    // Remembers the stored (English) value shown with its text, so that an unedited field
    // gives it back exactly (the text is rounded to the format and converted to the units).
    void KeepShown(double english);
    // The stored value shown, when the text is still the one the program wrote.
    bool ShownUnedited(double& english) const;
    // One value moved between the converter and the edit (V: the validator's value type).
    template <class V, class Converter>
    unsigned TransferConverted(Converter& value, int16 units, TTransferDirection direction);

private:
    TStatic label_;
    std::string labelText_;  // the label's first text, taken at the first set-data transfer
    bool labelTaken_ = false;
    bool shown_ = false;
    double shownValue_ = 0;
    std::string shownText_;
};

class FFloat32EditConverter : public FEditConverter {
public:
    using FEditConverter::FEditConverter;
    // Direction 1 shows the converter's value in the unit system and its unit in the label;
    // 0 reads the edit back into the converter. Answers the edit's transfer result.
    unsigned TransferValue(Float32Converter& value, int16 units, TTransferDirection direction);
};

class FInt16EditConverter : public FEditConverter {
public:
    using FEditConverter::FEditConverter;
    // As FFloat32EditConverter's, for a 16-bit value (its validator an FInt16RangeValidator).
    unsigned TransferValue(Int16Converter& value, int16 units, TTransferDirection direction);
};

}  // namespace vek
