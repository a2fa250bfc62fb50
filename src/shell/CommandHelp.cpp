#include "shell/CommandHelp.h"

#include <algorithm>

namespace exo {

namespace {

// The eight subject field options, in the order `subject add` requires them after "archive".
const std::vector<std::string> kSubjectFieldNames = {"name",   "date",     "time",    "corr",
                                                     "coords", "locality", "country", "calendar"};

// Takes the first list by value, appends the second and returns the copy: With({"archive"},
// kSubjectFieldNames) gives "archive" followed by the eight field names.
std::vector<std::string> With(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

} // namespace

const std::vector<CommandHelp>& CommandHelps() {
    // Built once on first call and kept for the life of the program, so HelpOf can hand out
    // pointers into it. Each entry gives, in order: command, action, synopsis, purpose, required
    // option names without "--", and example. Only options that must be present go in the required
    // list; bracketed options in a synopsis are never listed. So `subject modify` requires only
    // archive and position. `subject add` requires every field. The entry order sets both the
    // order of the help text and the order in which HelpOf searches.
    static const std::vector<CommandHelp> helps = {
        {"jd",
         "",
         "jd --calendar GR|GIUL --date DD/MM/AAAA --time hh:mm",
         "el día juliano de una fecha y hora",
         {"calendar", "date", "time"},
         "exorvex jd --calendar GR --date 10/04/1987 --time 18:30"},
        {"datetext",
         "",
         "datetext --jd <número> [--calendar GR|GIUL]",
         "la fecha y hora de un día juliano",
         {"jd"},
         "exorvex datetext --jd 2446896.27083"},
        {"text",
         "",
         "text retro <marca> <x> | sign <modo> <x> | degree <modo> <x> | latitude <x> | "
         "plain <n> <x> | clean <localidad>",
         "los textos de posiciones y lugares del programa",
         {},
         "exorvex text clean \"MILANO *MI*\""},
        {"positions",
         "",
         "positions --jd <número> [--node VERO|MEDIO] [--apogee VERA|MEDIA]",
         "los puntos 1-22 con sus movimientos (negativo: retrógrado)",
         {"jd"},
         "exorvex positions --jd 2451545"},
        {"houses",
         "",
         "houses --jd <número> --time hh:mm --corr <horas> --coords 45N28-009E11 --system <nombre>",
         "cúspides, ascendente, medio cielo y tiempo sidéreo",
         {"jd", "time", "corr", "coords", "system"},
         "exorvex houses --jd 2436934.90 --time 10:30 --corr -1 --coords 45N28-009E11 "
         "--system PLACIDO"},
        {"place",
         "",
         "place --file ITALIA|ESTERO <texto>",
         "la lista de localidades en torno al texto",
         {"file"},
         "exorvex place --file ITALIA TORINO"},
        {"zone",
         "",
         "zone --file ITALIA|ESTERO --locality <nombre> [--country <país>] [--region <región>] "
         "[--position n] --date DD/MM/AAAA --time hh:mm "
         "[--reform 0|1]",
         "calendario, corrección horaria, días julianos y periodos de la zona (una localidad "
         "cuyo nombre comparten otras se elige por país, región o la posición que da place)",
         {"file", "locality", "date", "time"},
         "exorvex zone --file ITALIA --locality \"TORINO *TO*\" --date 01/01/1890 --time 12:00"},
        {"subject", "add", "subject add --archive NOMBRE " + kSubjectFieldOptions,
         "guarda un sujeto en un archivo y lo hace el sujeto actual",
         With({"archive"}, kSubjectFieldNames),
         "exorvex subject add --archive BASE --name \"Rossi Mario\" --date 01/01/1960 --time "
         "10:30 --corr -1 --coords 45N28-009E11 --locality \"MILANO *MI*\" --country ITALIA "
         "--calendar GR"},
        {"subject",
         "find",
         "subject find --archive NOMBRE <primeras letras>",
         "la posición del nombre que empieza por las letras",
         {"archive"},
         "exorvex subject find --archive BANK EIN"},
        {"subject",
         "list",
         "subject list --archive NOMBRE",
         "los nombres de un archivo",
         {"archive"},
         "exorvex subject list --archive BANK"},
        {"subject",
         "show",
         "subject show --archive NOMBRE --position n",
         "los datos de un sujeto",
         {"archive", "position"},
         "exorvex subject show --archive BANK --position 1"},
        {"subject",
         "retrieve",
         "subject retrieve --archive NOMBRE --position n",
         "hace actual a un sujeto",
         {"archive", "position"},
         "exorvex subject retrieve --archive BANK --position 1"},
        {"subject",
         "modify",
         "subject modify --archive NOMBRE --position n [" + kSubjectFieldOptions + "]",
         "cambia los datos de un sujeto",
         {"archive", "position"},
         "exorvex subject modify --archive BASE --position 1 --time 10:45"},
        {"subject",
         "delete",
         "subject delete --archive NOMBRE --position n",
         "elimina un sujeto",
         {"archive", "position"},
         "exorvex subject delete --archive BASE --position 1"},
        {"subject",
         "export",
         "subject export --archive NOMBRE ARCHIVO.csv",
         "escribe los sujetos de un archivo en un CSV",
         {"archive"},
         "exorvex subject export --archive BANK banco.csv"},
        {"subject",
         "import",
         "subject import --archive NOMBRE ARCHIVO.csv",
         "guarda los sujetos de un CSV",
         {"archive"},
         "exorvex subject import --archive RICE banco.csv"},
        {"archive",
         "",
         "archive create|verify|repair NOMBRE",
         "crea, comprueba o repara un archivo de sujetos",
         {},
         "exorvex archive verify BASE"},
        {"chart",
         "",
         "chart [--quiet] [--node VERO|MEDIO] [--apogee VERA|MEDIA]",
         "la carta del sujeto actual",
         {},
         "exorvex chart --json"},
        {"aspects",
         "",
         "aspects",
         "aspectos, claves, cuadrícula de aspectos y distancias esféricas",
         {},
         "exorvex aspects"},
        {"analyze",
         "",
         "analyze [--point 1…11]",
         "dignidades, divisiones, claves, telas, estructura y textos",
         {},
         "exorvex analyze --point 1"},
        {"powers", "", "powers", "los poderes de los planetas", {}, "exorvex powers"},
        {"backup",
         "",
         "backup --to RAÍZ",
         "copia el archivo personal en RAÍZ/ExorvexBck",
         {"to"},
         "exorvex backup --to /media/usb"},
        {"restore",
         "",
         "restore --from RAÍZ",
         "restablece el archivo personal desde RAÍZ/ExorvexBck",
         {"from"},
         "exorvex restore --from /media/usb"},
        {"render",
         "",
         "render --sheet V1|V2|H1|H2 [--black] [--spindles] [--width N] --out "
         "ARCHIVO.png|.pdf|.emf",
         "dibuja una hoja de la carta actual en un archivo",
         {"sheet", "out"},
         "exorvex render --sheet V1 --out carta.pdf"},
        {"page",
         "",
         "page [--button 1-9 [--press K]] [--point 1-11 | --sign 1-12 [--click K]] [--item N] "
         "[--search] [--expert] [--width N] --out ARCHIVO.png|.pdf|.emf",
         "dibuja una página de la ventana de análisis de la carta actual (el botón pulsado K "
         "veces, el símbolo pulsado K veces) y da los textos de sus paneles",
         {"out"},
         "exorvex page --button 4 --press 2 --out aspectos.png"},
        {"kb",
         "stats",
         "kb stats",
         "cuenta registros, remedios, plantas, indicaciones, patologías y listas de la base de "
         "conocimientos (falta DBmain.rnd: error; un archivo derivado o importado que falta "
         "cuenta 0 y se nombra)",
         {},
         "exorvex kb stats"},
        {"kb",
         "rebuild",
         "kb rebuild",
         "reconstruye desde DBmain.rnd Sintomi.txt, ProdotA.txt, ProdotB.txt y las listas de "
         "signaturas de OpzioneH",
         {},
         "exorvex kb rebuild"},
        {"kb",
         "rebuild-repertory",
         "kb rebuild-repertory",
         "reconstruye desde Repertorio.rnd Patolog.txt, ProdotR.txt y TerCom.Rnd",
         {},
         "exorvex kb rebuild-repertory"},
        {"kb",
         "import-repertory",
         "kb import-repertory ARCHIVO.txt",
         "importa un repertorio de texto (tres líneas por entrada: patología, remedio, "
         "posología; la primera entrada es la cabecera; Windows-1252 o UTF-8) a Repertorio.rnd "
         "y Patolog.txt",
         {},
         "exorvex kb import-repertory repertorio.txt"},
        {"kb",
         "classify",
         "kb classify import",
         "crea OpzioneS\\DataStf.rnd y Sintomi.rnd desde OpzioneS\\DbTesto.Txt",
         {},
         "exorvex kb classify import"},
        {"kb",
         "classify",
         "kb classify lists",
         "crea desde DataStf.rnd Piante.rnd y las listas de plantas por planeta y por signo",
         {},
         "exorvex kb classify lists"},
        {"kb",
         "remedy",
         "kb remedy NOMBRE",
         "cada registro de un remedio: tipo de producto, indicación, posología, advertencias, "
         "síntesis, signaturas y notas",
         {},
         "exorvex kb remedy \"MZA Hypericum perforatum\""},
        {"kb",
         "symptom",
         "kb symptom SÍNTOMA",
         "los remedios de una indicación, con sus signaturas y su posología",
         {},
         "exorvex kb symptom \"Para aliviar la tos asociada al resfriado.\""},
        {"kb",
         "therapy",
         "kb therapy PATOLOGÍA",
         "los remedios del repertorio para una patología, con posología, notas y las "
         "advertencias de la base de datos principal",
         {},
         "exorvex kb therapy \"Tos seca\""},
        {"kb",
         "signature",
         "kb signature [--planet PLANETA|Cualquier] [--sign SIGNO|Cualquier]",
         "los remedios cuya signatura nombra el planeta (Sol … Saturno, NodoNorte, NodoSur) y "
         "el signo (Aries … Piscis), sin distinguir mayúsculas ni acentos; Cualquier si falta",
         {},
         "exorvex kb signature --planet Sol --sign Leo"},
        {"kb",
         "weakness",
         "kb weakness [--planet PLANETA|Cualquier] [--sign SIGNO|Cualquier] "
         "[--pathology PATOLOGÍA]",
         "las patologías de los remedios del planeta en el signo opuesto al signo debilitado; "
         "con --pathology, los remedios de esa patología (>>> … <<< los que pasan la signatura)",
         {},
         "exorvex kb weakness --planet Marte --sign Libra --pathology \"Tos seca\""},
        {"kb",
         "compound",
         "kb compound SÍNTOMA [SÍNTOMA …]",
         "cuántos de los síntomas (de 1 a 15, cada uno una palabra tras la acción, entre "
         "comillas si tiene blancos) trata cada remedio, de más a menos",
         {},
         "exorvex kb compound \"Para aliviar la tos asociada al resfriado.\" "
         "\"El jarabe de pétalos para calmar la tos.\""},
        {"kb",
         "compound-therapy",
         "kb compound-therapy PATOLOGÍA [PATOLOGÍA …]",
         "cuántas de las patologías (de 1 a 15, cada una una palabra tras la acción) trata cada "
         "remedio del repertorio, de más a menos",
         {},
         "exorvex kb compound-therapy \"Tos seca\" \"Resfriado común\""},
        {"kb",
         "composition",
         "kb composition TEXTO",
         "los remedios cuya composición contiene el texto, con la composición y el texto en "
         "mayúsculas",
         {},
         "exorvex kb composition hierro"},
        {"kb",
         "synthesis",
         "kb synthesis TEXTO",
         "los remedios cuya síntesis psíquica contiene el texto, con la síntesis y el texto en "
         "mayúsculas",
         {},
         "exorvex kb synthesis miedo"},
        {"kb",
         "links",
         "kb links --point 1…11 | --sign SIGNO|1…12 [--expert] [--item N]",
         "la lista numerada de remedios (con --expert, de plantas) asociados a un punto o un "
         "signo de la carta; --item N añade los síntomas y las signaturas del N-ésimo",
         {},
         "exorvex kb links --point 1 --item 1"},
        {"kb",
         "export",
         "kb export --to CARPETA",
         "escribe en la carpeta (creada si falta) remedies.tsv, repertory.tsv y "
         "classification.tsv: "
         "UTF-8, separados por tabuladores, una fila de cabecera y el número de registro; dentro "
         "de un texto \\, el tabulador y el salto de línea se escriben \\\\, \\t y \\n",
         {"to"},
         "exorvex kb export --to tablas"},
        {"kb",
         "pack",
         "kb pack --to CARPETA",
         "escribe un disco de actualización con la base de conocimientos instalada: la carpeta "
         "OpzioneH (creada la carpeta si falta) con cada archivo, sus fechas y el manifiesto "
         "Manifesto.agg de tamaños y sumas de control; sustituye un disco anterior sólo cuando "
         "el nuevo está completo",
         {"to"},
         "exorvex kb pack --to disco"},
        {"kb",
         "update",
         "kb update --from CARPETA",
         "instala la actualización de CARPETA/OpzioneH: copia y comprueba cada archivo (registros "
         "completos, y tamaño y suma de control si hay manifiesto) en una carpeta aparte y "
         "cambia la base instalada de una vez; la edición sustituida queda guardada para "
         "deshacer; un disco dañado se rechaza con el motivo",
         {"from"},
         "exorvex kb update --from disco"},
        {"kb",
         "undo-update",
         "kb undo-update",
         "vuelve a poner la edición guardada por la última actualización (la sustituida queda "
         "guardada en su lugar)",
         {},
         "exorvex kb undo-update"},
    };
    // Two entries share command "kb" and action "classify". HelpOf stops at the first of them, the
    // "import" one, while HelpText prints both.
    return helps;
}

// The first positional word is taken as the action. An entry with an empty action matches any
// words. Example: "subject" with words {"show"} finds the subject/show entry. "jd" with no words
// finds the jd entry. "kb" with no words finds nothing, because every kb entry has an action, so
// the result is nullptr.
const CommandHelp* HelpOf(const std::string& command, const std::vector<std::string>& words) {
    // With no words the action is empty, and only entries whose own action is empty can match.
    const std::string action = words.empty() ? std::string() : words.front();
    // The first match in table order wins, so the table order decides which of two entries with
    // the same action is used.
    for (const CommandHelp& help : CommandHelps())
        if (help.command == command && (help.action.empty() || help.action == action))
            return &help;
    return nullptr;
}

// With an empty command word it gives the full help: usage header, every entry, then the global
// options. With a word it gives only that command's entries. A word that names no entry gives an
// empty string, header included.
std::string HelpText(const std::string& command) {
    std::string text;
    // The usage header and the global options appear only in the full help, not in the help of a
    // single command.
    if (command.empty())
        text = "uso: exorvex [--folder CARPETA] [--json] <orden> …\n"
               "     exorvex help <orden>\n\n";
    // Records whether any entry was printed, so an unknown command word can be told apart from a
    // known one.
    bool found = false;
    for (const CommandHelp& help : CommandHelps()) {
        // A command word keeps every entry of that command, all actions included: "subject" prints
        // all nine subject entries.
        if (!command.empty() && help.command != command)
            continue;
        found = true;
        // Each entry becomes three lines: the synopsis after "exorvex ", then the purpose and the
        // example, both indented four blanks.
        text += "exorvex " + help.synopsis + "\n    " + help.purpose +
                "\n    ejemplo: " + help.example + "\n";
    }
    // Only an unknown command word gets here with found false, and the header text built so far is
    // thrown away.
    if (!found)
        return {};
    // The notes on --folder and --json close the full listing, because those options belong to
    // every command.
    if (command.empty())
        text += "\n--folder CARPETA: la carpeta del programa (si no, la carpeta actual)\n"
                "--json: el resultado como JSON\n";
    return text;
}

// Keeps the entry's order and compares names exactly, so a present list with repeats or extra
// names does no harm. Example: the jd entry with present {"date"} gives {"calendar", "time"}.
std::vector<std::string> MissingOptions(const CommandHelp& help,
                                        const std::vector<std::string>& present) {
    std::vector<std::string> missing;
    // A linear search per required name, which is enough for lists of a few names.
    for (const std::string& name : help.required)
        if (std::find(present.begin(), present.end(), name) == present.end())
            missing.push_back(name);
    // An empty result means the line has every option the entry requires.
    return missing;
}

} // namespace exo
