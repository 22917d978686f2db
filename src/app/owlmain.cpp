#include <QApplication>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "app/zorrunaccess.h"
#include "document/poetdoc.h"
#include "nobject/classlist.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/qtuiservices.h"
#include "resources/resource.h"

namespace vek {

int OwlMain(int, char*[]) {
    LoadApplicationResources();
    InstallQtMessageBoxes();
    InstallQtUiServices();
    InstallGaugeDialogs();
    int result = 0;
    {
        newproApp app(std::make_unique<FPoetDocManager>(NobjectClassList()));
        app.SetRunAccess(std::make_unique<FZORRunAccess>());
        result = app.Run();
    }
    SetProgressDialogFactory({});
    SetUiServices(nullptr);
    SetMessageBoxHandler(nullptr);
    return result;
}

}  // namespace vek
