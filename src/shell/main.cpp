// ExOrvexEsp: the desktop program. It runs in its program folder, the current folder.
#include "platform/ErrorBox.h"
#include "platform/SafeFiles.h"
#include "platform/Translations.h"
#include "shell/windows/StartUp.h"
#include "shell/windows/UnOrvex.h"

int main(int argc, char** argv) {
    exo::fault_seam::ArmFromEnvironment();
    exo::ExoApplication app(argc, argv);
    exo::ExoApplication::setApplicationName(QStringLiteral("ExOrvexEsp"));
    exo::InstallSpanishTranslations();
    const auto mainWindow = exo::OpenProgram();
    return exo::ExoApplication::exec();
}
