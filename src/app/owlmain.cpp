#include <QApplication>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "app/zorrunaccess.h"
#include "calcsnd/calcsnd.h"
#include "calcsnd/interfac.h"
#include "document/poetdoc.h"
#include "document/programclasses.h"
#include "document/zordoc.h"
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
        newproApp app(std::make_unique<FPoetDocManager>(ProgramClassList()));
        app.SetRunAccess(std::make_unique<FZORRunAccess>());
        app.SetAcousticsEngineVersion(GetAcousticsEngineVersion());
        RegisterCalculationCommands(app.Commands());
        result = app.Run();
    }
    SetProgressDialogFactory({});
    SetUiServices(nullptr);
    SetMessageBoxHandler(nullptr);
    return result;
}

}  // namespace vek
