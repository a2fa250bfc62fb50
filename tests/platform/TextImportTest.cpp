// A user's text taken into Windows-1252: the encoding found line by line, a mix refused with
// the line that disagrees, a character Windows-1252 cannot hold refused with its line.
#include "platform/TextImport.h"

#include "TestFolder.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exo {
namespace {

using Lines = std::vector<std::string>;

const std::string kMark = "\xEF\xBB\xBF";

TEST(UserText, AcceptedFilesGiveTheirWindows1252Lines) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"windows-1252", "Ruta\r\nAcn\xE9\r\n\x80 5\r\n", {"Ruta", "Acn\xE9", "\x80 5"}},
        {"utf-8", "Ruta\r\nAcné\r\n€ 5 – «ñ»\r\n", {"Ruta", "Acné"_cp, "€ 5 – «ñ»"_cp}},
        {"utf-8 with a byte order mark", kMark + "Acné\r\nTos\r\n", {"Acné"_cp, "Tos"}},
        {"ascii with a byte order mark", kMark + "Tos\r\n", {"Tos"}},
        {"ascii", "Tos\r\n\r\nFiebre", {"Tos", "", "Fiebre"}},
        {"lf line ends", "Acné\nTos\n", {"Acné"_cp, "Tos"}},
        {"a carriage return inside a line stays", "a\rb\r\n", {"a\rb"}},
        {"empty file", "", {}},
        {"byte order mark alone", kMark, {}},
        // Bytes Windows-1252 leaves undefined, and sequences UTF-8 forbids, are Windows-1252.
        {"undefined windows-1252 bytes", "\x81\x8D\x8F\x90\x9D", {"\x81\x8D\x8F\x90\x9D"}},
        {"a sequence cut short at the line end", "Acn\xC3\r\nTos", {"Acn\xC3", "Tos"}},
        {"an overlong sequence", "a\xC0\xAF", {"a\xC0\xAF"}},
        {"an encoded surrogate", "\xED\xA0\x80", {"\xED\xA0\x80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeUserText(c.bytes, "texto.txt"), c.lines);
    }
}

TEST(UserText, MixedFilesAndCharactersOutsideWindows1252AreRefusedWithTheirLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"a windows-1252 line among utf-8 ones", "Acné\r\nTos\r\nFiebre \xE9\r\nMalva ñ\r\nDolor ó",
         "línea 3: está en Windows-1252 y el resto del archivo en UTF-8"},
        {"a utf-8 line among windows-1252 ones",
         "Acn\xE9\r\nniño\r\nEspa\xF1"
         "a\r\nM\xE1s",
         "línea 2: está en UTF-8 y el resto del archivo en Windows-1252"},
        {"as many of each, utf-8 first", "Tos\r\nAcné\r\nFiebre\r\nAcn\xE9",
         "línea 4: está en Windows-1252 y el resto del archivo en UTF-8"},
        {"as many of each, windows-1252 first", "Acn\xE9\nAcné",
         "línea 2: está en UTF-8 y el resto del archivo en Windows-1252"},
        {"a windows-1252 line after a byte order mark", kMark + "Tos\nAcn\xE9\nM\xE1s",
         "línea 2: está en Windows-1252 y el archivo en UTF-8 (empieza con la marca de UTF-8)"},
        {"an arrow", "Tos\r\nMalva → Ruta\r\n", "línea 2: el carácter «→» (U+2192) no cabe"},
        {"an omega after a byte order mark", kMark + "Ω", "línea 1: el carácter «Ω» (U+03A9)"},
        {"a character beyond the basic plane", "a\nb\nc 😀", "línea 3: el carácter «😀» (U+1F600)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeUserText(c.bytes, "carpeta/texto.txt");
            ADD_FAILURE() << "accepted";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.fileName(), "carpeta/texto.txt");
            EXPECT_NE(std::string(error.what()).find("\"carpeta/texto.txt\""), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST(UserText, AFileOfTheProgramFolderIsNamedByItsPath) {
    const test::ScratchFolder folder;
    folder.write("OpzioneS/DbTesto.Txt", "Ruta\r\nAcné\r\n");
    EXPECT_EQ(ReadUserTextLines("OpzioneS\\DbTesto.Txt"), (Lines{"Ruta", "Acné"_cp}));
    folder.write("OpzioneS/DbTesto.Txt", "Ruta\r\nAcné\r\nAcn\xE9\r\nniño\r\n");
    try {
        ReadUserTextLines("OpzioneS\\DbTesto.Txt");
        ADD_FAILURE() << "accepted";
    } catch (const InOutError& error) {
        EXPECT_NE(std::string(error.what()).find("OpzioneS/DbTesto.Txt\" (línea 3:"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THROW(ReadUserTextLines("OpzioneS\\Falta.Txt"), InOutError);
}

} // namespace
} // namespace exo
