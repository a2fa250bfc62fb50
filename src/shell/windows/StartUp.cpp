/*
 * Opens the program in two steps: StartProgram readies the program folder, the chart state, the
 * screen and printer scales and the orb settings, then CreateProgramWindows builds every
 * long-lived window, the main window first, and links them to each other. Every window but the
 * main one and the viewer is made a Qt child of the main window, so deleting the main window
 * deletes them; the viewer is a child of the natal chart window. OpenProgram runs both steps in
 * that order and gives the caller sole ownership of the main window, which receives the full
 * window set last of all.
 */
#include "shell/windows/StartUp.h"

#include "analysis/OrbSettings.h"
#include "analysis/windows/UnOrbSpa.h"
#include "archive/windows/UnCancel.h"
#include "archive/windows/UnModifi.h"
#include "archive/windows/UninputSpa.h"
#include "archive/windows/UnitRegSpa.h"
#include "archive/windows/UnitRich.h"
#include "chart/ChartState.h"
#include "editor/windows/UnRemai1.h"
#include "editor/windows/UnRemaiH.h"
#include "graphics/DrawingSurface.h"
#include "graphics/windows/UgrNaSpa.h"
#include "graphics/windows/UgrOrvex.h"
#include "graphics/windows/UgrTxtSpa.h"
#include "graphics/windows/UnMetGra.h"
#include "graphics/windows/UnPrint.h"
#include "graphics/windows/UnSpeLin.h"
#include "graphics/windows/Unstampa.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"
#include "platform/ProgramPrinter.h"
#include "remedies/KnowledgeUpdate.h"
#include "remedies/windows/UnAggRep.h"
#include "remedies/windows/UnAggiorna.h"
#include "remedies/windows/UnMainArc.h"
#include "remedies/windows/UnMali.h"
#include "remedies/windows/UnManut1.h"
#include "remedies/windows/UnPiante.h"
#include "remedies/windows/UnPrinci.h"
#include "remedies/windows/UnSegnat.h"
#include "remedies/windows/UnSintesi.h"
#include "remedies/windows/UnSintom2.h"
#include "remedies/windows/UnSintom3.h"
#include "remedies/windows/UnTerapi.h"
#include "remedies/windows/UnUtilit.h"
#include "shell/windows/ProgramWindows.h"
#include "shell/windows/UnIstDef.h"
#include "shell/windows/UnNomUte.h"
#include "shell/windows/UnOrvex.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

namespace exo {

void StartProgram() {
    // A change cut short by a kill is rolled back, and what killed rewrites left is removed,
    // once, before anything reads the program folder; so is a knowledge-base update.
    RunChecked([] { CleanProgramFolder(); });
    RunChecked([] { FinishInterruptedUpdate(); });
    ClearChartState();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the scale factors are computed for 1024 × 768.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    SetScreenScale(screenSize.width(), screenSize.height());
    // Settings are read only after the folder is cleaned and the chart cleared; a failure is
    // reported by RunChecked and start-up goes on.
    RunChecked([] { LoadOrbSettings(); });
    // There is always a printer: the system's, or the PDF writer standing in for it.
    QPrinter& printer = ProgramPrinter();
    // QPrinter::width() is the page width in the printer's device units, so the printer scale
    // follows the printer returned here.
    SetPrinterScale(printer.width());
    // Landscape is set here, whatever orientation the printer had before.
    SetPrinterLandscape(true);
}

namespace {
// Builds one window as a Qt child of owner and appends it to creationOrder, so that list follows
// the order of the calls below; the window is owned through its parent, not through the list.
template <typename Window> Window* Create(ProgramWindows& windows, QWidget* owner) {
    auto* window = new Window(owner);
    windows.creationOrder << window;
    return window;
}
} // namespace

// The main window is made first and with no parent, since every other window is given it, or a
// child of it, as owner. It is added to creationOrder by hand because Create would give it a
// parent.
ProgramWindows CreateProgramWindows() {
    ProgramWindows w;
    w.FoOrvex = new TFoOrvex;
    w.creationOrder << w.FoOrvex;
    QWidget* owner = w.FoOrvex;
    w.FoNomUte = Create<TFoNomUte>(w, owner);
    w.FormRich = Create<TFormRich>(w, owner);
    w.FgrNaSpa = Create<TFgrNaSpa>(w, owner);
    // The viewer belongs to the chart window it is opened from: closing it gives the keys
    // back to that window, not to the main window behind it.
    w.FoMetGra = Create<TFoMetGra>(w, w.FgrNaSpa);
    w.FoPrint = Create<TFoPrint>(w, owner);
    w.FoOrbSpa = Create<TFoOrbSpa>(w, owner);
    w.FoInputSpa = Create<TFoInputSpa>(w, owner);
    w.FormRegSpa = Create<TFormRegSpa>(w, owner);
    w.FoCancel = Create<TFoCancel>(w, owner);
    w.FoReMai1 = Create<TFoReMai1>(w, owner);
    w.FgrTxtSpa = Create<TFgrTxtSpa>(w, owner);
    w.FoSpeLin = Create<TFoSpeLin>(w, owner);
    w.FoStampa = Create<TFoStampa>(w, owner);
    w.FoTerapi = Create<TFoTerapi>(w, owner);
    w.FoSintom2 = Create<TFoSintom2>(w, owner);
    w.FoSintom3 = Create<TFoSintom3>(w, owner);
    w.FoModifi = Create<TFoModifi>(w, owner);
    w.FoManut1 = Create<TFoManut1>(w, owner);
    w.FoMainArc = Create<TFoMainArc>(w, owner);
    w.FoAggRep = Create<TFoAggRep>(w, owner);
    w.FoAggiorna = Create<TFoAggiorna>(w, owner);
    w.FoReMaiH = Create<TFoReMaiH>(w, owner);
    w.FoSegnat = Create<TFoSegnat>(w, owner);
    w.FoUtilit = Create<TFoUtilit>(w, owner);
    w.FoPrinci = Create<TFoPrinci>(w, owner);
    w.FoPiante = Create<TFoPiante>(w, owner);
    w.FoMali = Create<TFoMali>(w, owner);
    w.FoSintesi = Create<TFoSintesi>(w, owner);
    w.FgrOrvex = Create<TFgrOrvex>(w, owner);
    w.FoIstDef = Create<TFoIstDef>(w, owner);

    // The links are made only after every window exists, since each call takes windows built in
    // the list above.
    w.FoInputSpa->setStoreForm(w.FormRegSpa);
    w.FgrNaSpa->setCompanions(w.FoMetGra, w.FoPrint);
    // The editor pointer is captured by value; the widget passed to the callback is not used.
    SetSubjectTextEditor([editor = w.FoReMaiH](QWidget*) { editor->execModal(); });
    // These four slots are what the main window's subject buttons open; a null slot makes its
    // button do nothing.
    w.InputDialog = w.FoInputSpa;
    w.RetrieveDialog = w.FormRich;
    w.DeleteDialog = w.FoCancel;
    w.ModifyDialog = w.FoModifi;
    TFoOrvex* main = w.FoOrvex;
    // When the orb dialog adopts a set, the main window's orb combo shows its letter at once,
    // without waiting for the next activation.
    QObject::connect(w.FoOrbSpa, &TFoOrbSpa::orbSetAdopted, main, &TFoOrvex::showOrbSetLetter);
    // Handed over last, so the main window sees every pointer already filled in.
    main->setWindows(w);
    return w;
}

std::unique_ptr<TFoOrvex> OpenProgram() {
    StartProgram();
    const ProgramWindows windows = CreateProgramWindows();
    // Owning the main window also owns every window parented to it; the window set itself goes out
    // of scope when this function returns.
    std::unique_ptr<TFoOrvex> main(windows.FoOrvex);
    main->show();
    // Its first showing counts as an activation also where no window manager gives one.
    main->activateWindow();
    return main;
}

} // namespace exo
