// validtrs.h — the numeric validators of the input and setup dialogs, and the unit edit fields
// that show a converter's value in the run's units with the unit in their label.
#pragma once
#include <string>

#include "nobject/converter.h"
#include "platform/owl/edit.h"

namespace vek {

// A 32-bit float within minimum and maximum (both included), typed from "0-9+-." ('-' only
// when the minimum is negative), written with the format ("%.2f" without one).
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

// An edit whose label (a static of the same dialog) names the unit of its value.
class FEditConverter : public TEdit {
public:
    // The edit takes the validator and switches its transfer on.
    FEditConverter(TDialog* parent, int editId, unsigned textLength, int labelId,
                   TValidator* validator);
    TStatic& GetLabel() { return label_; }

protected:
    // Set data: the label becomes its first text followed by " (", the unit and "):" (an
    // empty label the unit alone).
    void ShowUnit(const char* unit);

private:
    TStatic label_;
    std::string labelText_;  // the label's first text, taken at the first set-data transfer
    bool labelTaken_ = false;
};

class FFloat32EditConverter : public FEditConverter {
public:
    using FEditConverter::FEditConverter;
    // Direction 1 shows the converter's value in the unit system and its unit in the label;
    // 0 reads the edit back into the converter. Answers the edit's transfer result.
    unsigned TransferValue(Float32Converter& value, int16 units, TTransferDirection direction);
};

}  // namespace vek
