/*
 * Shows a row of captions as a QTabBar and keeps their texts, the active tab and a few settings,
 * so that properties can be read and written whether or not the widget exists. A user's click
 * updates the active tab and then calls the owner's handler, which may select another tab. Changes
 * made by the program run with writing_ set, and the bar's signal is ignored meanwhile, so only
 * the user's clicks raise the event.
 */
#include "platform/vbx/vbxtab.h"

#include <QTabBar>
#include <algorithm>

namespace vek {

// Null until the widget is made, so the callers here test it.
QTabBar* TVbxTabCtl::Bar() const { return qobject_cast<QTabBar*>(GetHandle()); }

QWidget* TVbxTabCtl::MakeWidget(QWidget* parent, const DialogControlResource& control,
                                const DialogResource& dialog) {
    if (control.kind != ControlKind::TabCtl) return nullptr;
    auto* bar = new QTabBar(parent);
    bar->setShape(position_ == 1 ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    bar->setExpanding(false);
    bar->setDrawBase(true);
    // Captions from the template replace those set earlier; without a template entry the earlier
    // ones are shown.
    if (const TabCtlResource* res = dialog.FindTabCtl(control.id)) captions_ = res->captions;
    for (const std::string& c : captions_) bar->addTab(QString::fromStdString(c));
    bar->setCurrentIndex(captions_.empty() ? -1 : 0);
    active_ = 0;
    // The strip moves at once; the owner's answer may move it back.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int index) {
        // The index is -1 when the bar has no current tab left. This connection is made after the
        // tabs were added, so filling the bar raises no event.
        if (writing_ || index < 0) return;
        // Set before the handler runs: if the owner selects another tab from there, its value must
        // be the last one written.
        active_ = index;
        if (onClicked_) onClicked_(TTabClicked{static_cast<int16>(index)});
    });
    return bar;
}

// An index outside the captions changes nothing, though SetProp still returns true for it.
void TVbxTabCtl::Select(int32 index) {
    if (index < 0 || index >= static_cast<int32>(captions_.size())) return;
    active_ = index;
    if (QTabBar* bar = Bar()) {
        writing_ = true;
        bar->setCurrentIndex(index);
        writing_ = false;
    }
}

void TVbxTabCtl::SetCount(int32 count) {
    count = std::max<int32>(count, 0);
    QTabBar* bar = Bar();
    // Removing or adding tabs can make the bar change its current tab by itself, which must not
    // look like a click.
    writing_ = true;
    while (static_cast<int32>(captions_.size()) > count) {
        captions_.pop_back();
        if (bar) bar->removeTab(bar->count() - 1);
    }
    while (static_cast<int32>(captions_.size()) < count) {
        captions_.emplace_back();
        if (bar) bar->addTab(QString());
    }
    writing_ = false;
    // With tab 4 active and the count cut to 3, tab 2 becomes active. With no tabs left the value
    // is 0, not -1.
    if (active_ >= count) active_ = std::max<int32>(count - 1, 0);
}

bool TVbxTabCtl::SetProp(int16 prop, int32 value, int32 /*index*/) {
    switch (prop) {
        case kTabActive:
            Select(value);
            return true;
        case kTabCount:
            SetCount(value);
            return true;
        case kTabCurrent:
            current_ = value;
            return true;
        case kTabPosition:
            // Kept for MakeWidget too, which sets the shape from it. Any value other than 1 puts
            // the tabs at the bottom.
            position_ = value;
            if (QTabBar* bar = Bar())
                bar->setShape(value == 1 ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
            return true;
        case kTabSetting31:
            settings_[0] = value;
            return true;
        case kTabSetting43:
            settings_[1] = value;
            return true;
        case kTabSetting53:
            settings_[2] = value;
            return true;
        default:
            return false;
    }
}

bool TVbxTabCtl::SetProp(int16 prop, const std::string& value, int32 index) {
    if (prop != kTabCaption) return false;
    // An explicit index wins over the current tab: with current_ at 2, index -1 names tab 2 and
    // index 0 names tab 0.
    const int32 tab = index >= 0 ? index : current_;
    if (tab < 0 || tab >= static_cast<int32>(captions_.size())) return false;
    captions_[static_cast<std::size_t>(tab)] = value;
    if (QTabBar* bar = Bar()) bar->setTabText(tab, QString::fromStdString(value));
    return true;
}

bool TVbxTabCtl::GetProp(int16 prop, int32& value, int32 /*index*/) const {
    switch (prop) {
        case kTabActive:
            value = active_;
            return true;
        case kTabCount:
            value = static_cast<int32>(captions_.size());
            return true;
        case kTabCurrent:
            value = current_;
            return true;
        case kTabPosition:
            value = position_;
            return true;
        case kTabSetting31:
            value = settings_[0];
            return true;
        case kTabSetting43:
            value = settings_[1];
            return true;
        case kTabSetting53:
            value = settings_[2];
            return true;
        default:
            return false;
    }
}

// On false the value is left as the caller passed it.
bool TVbxTabCtl::GetProp(int16 prop, std::string& value, int32 index) const {
    if (prop != kTabCaption) return false;
    const int32 tab = index >= 0 ? index : current_;
    if (tab < 0 || tab >= static_cast<int32>(captions_.size())) return false;
    value = captions_[static_cast<std::size_t>(tab)];
    return true;
}

}  // namespace vek
