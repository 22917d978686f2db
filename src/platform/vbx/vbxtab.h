// vbxtab.h — the tab strip of the input dialogs. A click asks its owner
// first: the owner may write the active tab back, and the strip then snaps
// back without raising a second event.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/owl/dialog.h"

class QTabBar;

namespace vek {

// Properties.
constexpr int16 kTabActive = 24;  // 0-based
constexpr int16 kTabCount = 28;
constexpr int16 kTabCaption = 29;  // of the tab that 30 names
constexpr int16 kTabCurrent = 30;
constexpr int16 kTabSetting31 = 31;
constexpr int16 kTabPosition = 34;  // 1 tabs on top, 2 at the bottom
constexpr int16 kTabSetting43 = 43;
constexpr int16 kTabSetting53 = 53;

struct TTabClicked {
    static constexpr uint16 kCode = 0x7f03;
    int16 index;
};

class TVbxTabCtl : public TControl {
public:
    TVbxTabCtl(TDialog* parent, int id) : TControl(parent, id) {}

    bool SetProp(int16 prop, int32 value, int32 index = -1);
    bool SetProp(int16 prop, const std::string& value, int32 index = -1);
    bool SetProp(int16 prop, const char* value, int32 index = -1) {
        return SetProp(prop, std::string(value ? value : ""), index);
    }
    bool GetProp(int16 prop, int32& value, int32 index = -1) const;
    bool GetProp(int16 prop, std::string& value, int32 index = -1) const;
    int32 GetPropInt(int16 prop) const {
        int32 v = 0;
        GetProp(prop, v);
        return v;
    }

    void OnTabClicked(std::function<void(const TTabClicked&)> handler) {
        onClicked_ = std::move(handler);
    }

    QWidget* MakeWidget(QWidget* parent, const DialogControlResource& control,
                        const DialogResource& dialog) override;

private:
    QTabBar* Bar() const;
    void SetCount(int32 count);
    void Select(int32 index);

    std::vector<std::string> captions_;
    int32 active_ = 0;
    int32 current_ = 0;
    int32 position_ = 2;
    int32 settings_[3] = {0, 0, 0};
    bool writing_ = false;
    std::function<void(const TTabClicked&)> onClicked_;
};

}  // namespace vek
