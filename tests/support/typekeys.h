// typekeys.h — a dialog's edit field by its id, and typing into it as the user does: the
// field takes the focus, its text is selected and the keys replace it.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/owl/dialog.h"

namespace vek::test {

inline QLineEdit* Edit(TDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }

inline void Type(TDialog& d, int id, const char* text) {
    QLineEdit* e = Edit(d, id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

}  // namespace vek::test
