// cancelprogress.h — a progress dialog for the calculation's tests that
// answers Cancel once its first line has shown a given text, as a user who
// presses Cancel while that receiver is calculated.
#pragma once
#include <string>
#include <vector>

#include "platform/core/progress.h"

namespace vek::test {

// Cancels at the first poll after its first line became the given text.
class CancellingProgress : public FProgressDialog {
public:
    CancellingProgress(std::string cancelOn, std::vector<std::string>* lines)
        : cancelOn_(std::move(cancelOn)), lines_(lines) {}
    void SetLine1Text(const std::string& t) override {
        line1_ = t;
        if (lines_) lines_->push_back(t);
    }
    void SetLine2Text(const std::string&) override {}
    void LoadLine1Text(uint32) override {}
    void LoadLine2Text(uint32) override {}
    void ClearLine1() override {}
    void ClearLine2() override {}
    void SetRange(int16, int16) override {}
    void SetPosition(int16) override {}
    void EnableOk(bool) override {}
    void EnableCancel(bool) override {}
    void Show() override {}
    int16 StepAndPoll(int16, int16, bool refreshOnly) override {
        if (!refreshOnly && !cancelOn_.empty() && line1_ == cancelOn_) result_ = kProgressCancel;
        return refreshOnly ? int16{kProgressRunning} : result_;
    }
    int16 GetResult() const override { return result_; }

private:
    std::string cancelOn_;
    std::vector<std::string>* lines_;
    std::string line1_;
    int16 result_ = kProgressRunning;
};

}  // namespace vek::test
