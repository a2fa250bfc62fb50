// Screenshots for the documentation, taken by hand under a virtual X display:
//   cd build/program && xvfb-run -a -s "-screen 0 1280x1024x24" ../bin/take_screenshots DIR
// Opens the program as it starts, waits until the main window has drawn itself and writes
// what the screen shows of it to DIR/main-window.png.
//   take_screenshots DIR retrieve: the retrieve form with the data bank's list, written to
//   DIR/retrieve-form.png.
//   take_screenshots DIR input: the birth-data form with the results of ROSSI MARIO, born in
//   Milano, written to DIR/input-form.png.
//   take_screenshots DIR chart: the natal chart window with the "Horizontal 1" sheet of the
//   current subject, written to DIR/natal-chart-window.png.
//   take_screenshots DIR analysis: the analysis window with the aspect lines, the Sun's
//   attribution texts and its linked remedies, written to DIR/analysis-window-*.png.
//   take_screenshots DIR repair: in a folder whose BASE.ST2 ends in a partial record, the
//   question of the retrieve form that offers the repair, written to DIR/repair-question.png
//   (the question is declined).
//   take_screenshots DIR remedies: each browser and search window of the knowledge base, opened
//   from the main window's "Consulta de Remedios" tab with a selection or a search shown,
//   written to DIR/remedy-browser.png, symptom-browser.png, therapy-browser.png,
//   signature-search.png, weakness-search.png, plant-search.png, synthesis-search.png and
//   curative-principles.png.
//   take_screenshots DIR classification: the main window in expert mode, then the plant
//   classification's windows opened by "Manutenzione", "Mirelo-2" and "Mirelo-1", written to
//   DIR/main-window-expert.png, plant-maintenance.png, symptom-classification.png and
//   plant-classification.png.
//   take_screenshots DIR editors: the main window's "Consulta de Remedios" tab in administrator
//   mode, then the remedy and repertory editors with a record loaded, the compound symptom and
//   therapy searches with a ranked result developed, and the utility search on a match,
//   written to DIR/main-window-remedies.png, remedy-editor.png, remedy-editor-leaving.png (a
//   changed posology, then the back button), repertory-editor.png,
//   compound-symptoms.png, compound-therapies.png and utility-search.png.
//   take_screenshots DIR safety: where a flagged plant's dose is shown, written to
//   DIR/therapy-browser-flag.png, compound-therapies-flag.png and analysis-window-saturn.png.
//   take_screenshots DIR update: the update window with two update disks on volumes of a
//   temporary folder (one packed from this folder, one older), written to
//   DIR/update-window.png.
#include "archive/windows/UninputSpa.h"
#include "archive/windows/UnitRich.h"
#include "graphics/DrawingSurface.h"
#include "graphics/windows/UgrOrvex.h"
#include "platform/ErrorBox.h"
#include "remedies/KnowledgeUpdate.h"
#include "remedies/windows/UnAggiorna.h"
#include "shell/windows/StartUp.h"
#include "shell/windows/UnOrvex.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

namespace {

// What the screen shows of a window, written to DIR/name.
int SaveShot(const QWidget& window, const QDir& out, const char* name) {
    const QRect frame = window.frameGeometry();
    const QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = out.absoluteFilePath(QString::fromLatin1(name));
    if (!shot.save(file)) {
        std::fprintf(stderr, "take_screenshots: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}

// The retrieve form as it opens, with the data bank archive chosen in its archive list.
int ShootRetrieveForm(const QDir& out) {
    exo::TFormRich form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    auto* archives = form.findChild<QListWidget*>(QStringLiteral("ListaArchivi"));
    const QList<QListWidgetItem*> bank =
        archives->findItems(QStringLiteral("BANK (banca dati)"), Qt::MatchExactly);
    if (bank.isEmpty()) {
        std::fprintf(stderr, "take_screenshots: no BANK archive in this folder\n");
        return 1;
    }
    QTest::mouseClick(archives->viewport(), Qt::LeftButton, {},
                      archives->visualItemRect(bank.front()).center());
    QTest::qWait(300);
    return SaveShot(form, out, "retrieve-form.png");
}

// The birth-data form once it has computed the results of ROSSI MARIO, born in Milano on
// 1 January 1960 at 10:30, the locality typed and taken with Enter.
int ShootInputForm(const QDir& out) {
    exo::TFoInputSpa form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.activateWindow();
    const auto edit = [&form](const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    edit("EditSogg")->setText(QStringLiteral("ROSSI MARIO"));
    const char* const date[][2] = {{"EditGiorno", "01"},
                                   {"EditMese", "01"},
                                   {"EditAnno", "1960"},
                                   {"EditOra", "10"},
                                   {"EditMinuti", "30"}};
    for (const auto& [name, text] : date)
        edit(name)->setText(QString::fromLatin1(text));
    QLineEdit* locality = edit("EditLocal");
    locality->setFocus();
    QTest::mouseClick(locality, Qt::LeftButton);
    QTest::keyClicks(locality, QStringLiteral("MILANO"));
    QTest::keyClick(locality, Qt::Key_Return);
    QTest::qWait(300);
    if (edit("EditFuso")->text().isEmpty()) {
        std::fprintf(stderr, "take_screenshots: no results for Milano in this folder\n");
        return 1;
    }
    // The results are painted a moment after they are set; the screen is grabbed after it.
    QTest::qWait(500);
    return SaveShot(form, out, "input-form.png");
}

// The question a subject form asks when the archive it opens ends in a partial record.
int ShootRepairQuestion(const QDir& out) {
    int status = 1;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        QTest::qWait(300);
        status = SaveShot(*box, out, "repair-question.png");
        box->done(0);
    });
    poll.start();
    exo::SetErrorPresenter([](const QString&) {});
    exo::TFormRich form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::qWait(500);
    if (status != 0)
        std::fprintf(stderr, "take_screenshots: no repair question (is BASE damaged?)\n");
    return status;
}

// The natal chart window as the main window's "Horizontal 1" opens it.
int ShootChartWindow(const QDir& out) {
    const auto main = exo::OpenProgram();
    if (!QTest::qWaitForWindowActive(main.get()))
        return 1;
    main->findChild<QPushButton*>(QStringLiteral("BBOriz"))->click();
    auto* chart = main->findChild<QWidget*>(QStringLiteral("FgrNaSpa"));
    if (!chart || !QTest::qWaitForWindowExposed(chart))
        return 1;
    QTest::qWait(500);
    return SaveShot(*chart, out, "natal-chart-window.png");
}

// A main-window button that opens a modal window, what to do in the window once it shows,
// and the file its picture goes to.
struct Shot {
    const char* button;
    const char* file;
    std::function<void(QWidget*)> prepare;
};

// Each shot's button pressed, its window prepared and shot, then closed.
int ShootModalWindows(QWidget& main, std::span<const Shot> shots, const QDir& out) {
    int status = 0;
    for (const Shot& shot : shots) {
        bool taken = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (taken || dialog == nullptr || !dialog->isVisible())
                return;
            taken = true;
            poll.stop();
            QTest::qWait(300);
            shot.prepare(dialog);
            QTest::qWait(500);
            status |= SaveShot(*dialog, out, shot.file);
            dialog->done(0);
        });
        poll.start();
        main.findChild<QPushButton*>(QString::fromLatin1(shot.button))->click();
        if (!taken) {
            std::fprintf(stderr, "take_screenshots: %s opened no window\n", shot.button);
            status = 1;
        }
    }
    return status;
}

// The analysis window as "Modelo propedéutico interactivo" opens it from the main window,
// or nothing when it never shows.
exo::TFgrOrvex* OpenAnalysisWindow(exo::TFoOrvex& main) {
    if (!QTest::qWaitForWindowActive(&main))
        return nullptr;
    main.findChild<QPushButton*>(QStringLiteral("BBProped"))->click();
    auto* window = main.findChild<exo::TFgrOrvex*>(QStringLiteral("FgrOrvex"));
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    QTest::qWait(500);
    return window;
}

// A point of the wheel clicked as the pointer would; false when the chart has no such point.
bool ClickPoint(exo::TFgrOrvex& window, int point) {
    const std::optional<exo::LogicalPoint> at =
        window.session().clicks().point[static_cast<std::size_t>(point)];
    if (!at)
        return false;
    const exo::DevicePoint device = exo::GlobalDrawingSurface().ToDevice(at->x, at->y);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(device.x, device.y));
    QTest::qWait(200);
    return true;
}

// The aspect lines with their listing, then the Sun clicked twice (its attribution texts,
// then the remedies linked to it with the first one chosen).
int ShootAnalysisWindow(const QDir& out) {
    const auto main = exo::OpenProgram();
    exo::TFgrOrvex* window = OpenAnalysisWindow(*main);
    if (!window)
        return 1;
    window->PressCommandButton(exo::AnalysisButton::Aspects);
    QTest::qWait(300);
    int status = SaveShot(*window, out, "analysis-window-aspects.png");
    if (!ClickPoint(*window, 1))
        return 1;
    status |= SaveShot(*window, out, "analysis-window-sun.png");
    ClickPoint(*window, 1);
    window->session().ChooseLinkedItem(0);
    window->ShowPanels();
    QTest::qWait(300);
    status |= SaveShot(*window, out, "analysis-window-remedies.png");
    window->close();
    return status;
}

// The plant panel for Saturn: Saturn clicked twice, then the first linked remedy whose plant
// carries a serious hazard, its flag shown beside it.
int ShootSaturnPanel(const QDir& out) {
    const auto main = exo::OpenProgram();
    exo::TFgrOrvex* window = OpenAnalysisWindow(*main);
    if (!window || !ClickPoint(*window, 7) || !ClickPoint(*window, 7))
        return 1;
    const std::vector<std::string> names = window->session().panels().linkedNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        window->session().ChooseLinkedItem(static_cast<int>(i));
        const std::vector<std::string>& details = window->session().panels().details;
        if (!details.empty() && details.back().rfind("ATENCI", 0) == 0)
            break;
    }
    window->ShowPanels();
    QTest::qWait(300);
    const int status = SaveShot(*window, out, "analysis-window-saturn.png");
    window->close();
    return status;
}

// A main-window or window button pressed.
void Press(QWidget* window, const char* name) {
    window->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// The first row of a list whose text matches (exactly, or by its start), or −1.
int RowOf(QWidget* window, const char* list, const QString& text,
          Qt::MatchFlags match = Qt::MatchExactly) {
    auto* entries = window->findChild<QListWidget*>(QString::fromLatin1(list));
    const QList<QListWidgetItem*> found = entries->findItems(text, match);
    return found.isEmpty() ? -1 : entries->row(found.front());
}

// A click on a list row, scrolled into view first; nothing for a row the list lacks.
void ClickRow(QWidget* window, const char* list, int row) {
    auto* entries = window->findChild<QListWidget*>(QString::fromLatin1(list));
    if (row < 0 || entries->count() <= row)
        return;
    QListWidgetItem* item = entries->item(row);
    entries->scrollToItem(item);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                      entries->visualItemRect(item).center());
}

// The program opened on its "Consulta de Remedios" tab after `word` was typed into the access
// box, and the main window shot as it shows then. Empty when the window never became active.
std::unique_ptr<exo::TFoOrvex> OpenWithWord(const QString& word, const QDir& out, const char* file,
                                            int& status) {
    auto main = exo::OpenProgram();
    if (!QTest::qWaitForWindowActive(main.get()))
        return {};
    Press(main.get(), "SBpass");
    QTest::keyClicks(main->findChild<QLineEdit*>(QStringLiteral("EdPass")), word);
    main->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QTest::qWait(300);
    status |= SaveShot(*main, out, file);
    return main;
}

// The browsers and searches of the knowledge base, each opened by its main-window button
// (the curative principles by the hidden "Principi" button) and shot once it shows a result.
int ShootRemedyWindows(const QDir& out) {
    const auto main = exo::OpenProgram();
    if (!QTest::qWaitForWindowActive(main.get()))
        return 1;
    main->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    const auto type = [](QWidget* window, const char* edit, const char* text) {
        QTest::keyClicks(window->findChild<QLineEdit*>(QString::fromLatin1(edit)),
                         QString::fromLatin1(text));
    };
    const Shot shots[] = {
        {"BitBtn2", "remedy-browser.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1", RowOf(w, "ListBox1", QStringLiteral("Hypericum perforatum")));
             Press(w, "SB2");
             Press(w, "SB2");
         }},
        {"BBSintomi", "symptom-browser.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1", 3);
             Press(w, "SB1");
         }},
        {"BitBtn3", "therapy-browser.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1", 2);
             Press(w, "SB1");
         }},
        {"BitBtn5", "signature-search.png",
         [&](QWidget* w) {
             Press(w, "RBmar");
             Press(w, "RBari");
             Press(w, "BBRicerca");
         }},
        {"BitBtn6", "weakness-search.png",
         [&](QWidget* w) {
             Press(w, "RBven");
             Press(w, "RBbil");
             Press(w, "BBRicerca");
             ClickRow(w, "ListBox2", 0);
         }},
        {"BitBtn7", "plant-search.png",
         [&](QWidget* w) {
             type(w, "EditCerca", "hyper");
             Press(w, "BBcerca");
             ClickRow(w, "ListBox3", 0);
         }},
        {"BitBtn9", "synthesis-search.png",
         [&](QWidget* w) {
             type(w, "EditCerca", "miedo");
             Press(w, "BBcerca");
             ClickRow(w, "ListBox3", 0);
         }},
        {"BitBtn8", "curative-principles.png", [&](QWidget* w) { Press(w, "Button1"); }},
    };
    return ShootModalWindows(*main, shots, out);
}

// The windows of the plant classification, each opened by its main-window button once the
// expert word has been typed into the access box, and shot with a record or a lookup shown.
int ShootClassificationWindows(const QDir& out) {
    int status = 0;
    const auto main =
        OpenWithWord(exo::TFoOrvex::kExpertWord, out, "main-window-expert.png", status);
    if (!main)
        return 1;
    const Shot shots[] = {
        {"Button1", "plant-maintenance.png",
         [&](QWidget* w) {
             Press(w, "BitBtn1");
             ClickRow(w, "ListBox1", 6);
         }},
        {"Bmirel2", "symptom-classification.png",
         [&](QWidget* w) {
             auto* search = w->findChild<QLineEdit*>(QStringLiteral("EditCerca"));
             QTest::keyClicks(search, QStringLiteral("tosse s"));
             QTest::keyClick(search, Qt::Key_Return);
             ClickRow(w, "ListBoxPiante", 2);
         }},
        {"Bmirel1", "plant-classification.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1", std::max(RowOf(w, "ListBox1", QStringLiteral("Ruta")), 0));
         }},
    };
    return status | ShootModalWindows(*main, shots, out);
}

// The editors, the compound searches and the utility search, each opened by its main-window
// button in administrator mode and shot with a record, a ranking or a match shown.
int ShootEditorWindows(const QDir& out) {
    int status = 0;
    const auto main =
        OpenWithWord(exo::TFoOrvex::kAdministratorWord, out, "main-window-remedies.png", status);
    if (!main)
        return 1;
    const auto choose = [](QWidget* window, const std::initializer_list<const char*> starts) {
        for (const char* start : starts)
            ClickRow(window, "ListBox1",
                     RowOf(window, "ListBox1", QString::fromUtf8(start), Qt::MatchStartsWith));
    };
    const Shot shots[] = {
        {"BitBtn4", "remedy-editor.png",
         [&](QWidget* w) {
             ClickRow(
                 w, "ListBox1",
                 RowOf(w, "ListBox1", QStringLiteral("Hypericum perforatum"), Qt::MatchStartsWith));
         }},
        {"BitBtn4", "remedy-editor-leaving.png",
         [&](QWidget* w) {
             ClickRow(
                 w, "ListBox1",
                 RowOf(w, "ListBox1", QStringLiteral("Hypericum perforatum"), Qt::MatchStartsWith));
             QTest::keyClicks(w->findChild<QPlainTextEdit*>(QStringLiteral("MemoPoso")),
                              QStringLiteral("Dos veces por semana. "));
             Press(w, "BitBtnRitorna");
         }},
        {"BBaggRep", "repertory-editor.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1",
                      RowOf(w, "ListBox1", QStringLiteral("Tos seca"), Qt::MatchStartsWith));
             Press(w, "BBsegna");
         }},
        {"BBriceCompo", "compound-symptoms.png",
         [&](QWidget* w) {
             choose(w, {"Heridas leves", "Pequeñas hemorragias de heridas", "Resfriado común"});
             Press(w, "BBricerca");
             ClickRow(w, "ListBox3", 0);
         }},
        {"BitBtn10", "compound-therapies.png",
         [&](QWidget* w) {
             choose(w, {"Heridas leves", "Diarrea leve", "Tos seca"});
             Press(w, "BBricerca");
             ClickRow(w, "ListBox3", 0);
         }},
        {"BButility", "utility-search.png",
         [&](QWidget* w) {
             Press(w, "RBindi");
             QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditCerca")),
                              QStringLiteral("resfriado"));
             Press(w, "BBcerca");
         }},
    };
    return status | ShootModalWindows(*main, shots, out);
}

// The update window as it opens on two disks: the knowledge base of this folder packed
// onto one volume, and an older edition of its database and repertory on another.
int ShootUpdateWindow(const QDir& out) {
    namespace fs = std::filesystem;
    const QTemporaryDir volumes;
    const fs::path root = volumes.path().toStdString();
    fs::create_directories(root / "MEMORIA_USB");
    fs::create_directories(root / "DISCO_2" / "OpzioneH");
    try {
        exo::PackKnowledgeUpdate((root / "MEMORIA_USB").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "take_screenshots: %s\n", error.what());
        return 1;
    }
    const auto older = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const char* name : {"DBmain.rnd", "Repertorio.rnd"}) {
        const fs::path copy = root / "DISCO_2" / "OpzioneH" / name;
        fs::copy_file(fs::path("OpzioneH") / name, copy);
        fs::last_write_time(copy, older);
    }
    exo::TFoAggiorna window;
    window.setVolumeLister([&root] {
        return std::vector<std::string>{(root / "MEMORIA_USB").string(),
                                        (root / "DISCO_2").string()};
    });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(300);
    return SaveShot(window, out, "update-window.png");
}

// Where a dose of a plant with a serious hazard is shown, its flag is in view: the therapy
// browser on "Contusiones", the compound therapy search developed on a flagged remedy, the
// plant classification on rue and the analysis window's plant panel for Saturn.
int ShootSafetyFlags(const QDir& out) {
    int status = 0;
    const auto main =
        OpenWithWord(exo::TFoOrvex::kAdministratorWord, out, "main-window-remedies.png", status);
    if (!main)
        return 1;
    const Shot shots[] = {
        {"BitBtn3", "therapy-browser-flag.png",
         [&](QWidget* w) {
             ClickRow(w, "ListBox1", RowOf(w, "ListBox1", QStringLiteral("Contusiones")));
             Press(w, "SB1");
         }},
        {"BitBtn10", "compound-therapies-flag.png",
         [&](QWidget* w) {
             for (const char* pathology : {"Contusiones", "Heridas leves"})
                 ClickRow(w, "ListBox1",
                          RowOf(w, "ListBox1", QString::fromUtf8(pathology), Qt::MatchStartsWith));
             Press(w, "BBricerca");
             ClickRow(
                 w, "ListBox3",
                 std::max(RowOf(w, "ListBox3", QStringLiteral("*Hyssopus*"), Qt::MatchWildcard),
                          0));
         }},
    };
    status |= ShootModalWindows(*main, shots, out);
    return status | ShootSaturnPanel(out);
}

} // namespace

int main(int argc, char** argv) {
    exo::ExoApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: take_screenshots DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (argc >= 3 && std::strcmp(argv[2], "retrieve") == 0)
        return ShootRetrieveForm(out);
    if (argc >= 3 && std::strcmp(argv[2], "input") == 0)
        return ShootInputForm(out);
    if (argc >= 3 && std::strcmp(argv[2], "chart") == 0)
        return ShootChartWindow(out);
    if (argc >= 3 && std::strcmp(argv[2], "repair") == 0)
        return ShootRepairQuestion(out);
    if (argc >= 3 && std::strcmp(argv[2], "remedies") == 0)
        return ShootRemedyWindows(out);
    if (argc >= 3 && std::strcmp(argv[2], "analysis") == 0)
        return ShootAnalysisWindow(out);
    if (argc >= 3 && std::strcmp(argv[2], "update") == 0)
        return ShootUpdateWindow(out);
    if (argc >= 3 && std::strcmp(argv[2], "classification") == 0)
        return ShootClassificationWindows(out);
    if (argc >= 3 && std::strcmp(argv[2], "editors") == 0)
        return ShootEditorWindows(out);
    if (argc >= 3 && std::strcmp(argv[2], "safety") == 0)
        return ShootSafetyFlags(out);
    const auto main = exo::OpenProgram();
    if (!QTest::qWaitForWindowActive(main.get()))
        return 1;
    QTest::qWait(300);
    const QRect frame = main->frameGeometry();
    const QPixmap shot =
        main->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString file = out.absoluteFilePath(QStringLiteral("main-window.png"));
    if (!shot.save(file)) {
        std::fprintf(stderr, "take_screenshots: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
