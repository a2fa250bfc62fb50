// Journals of any content in the program folder, over two files the journal may name and a
// second name of one of them. The input is the journal without its checksum, which the
// target adds (with the first byte odd) so that the entries themselves are read. The
// rollback either puts the files back and removes the journal, or raises InOutError and
// leaves the journal for the next start; it never reads past what the journal holds nor
// writes outside the program folder. A second call finds nothing left to do.
#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "platform/Errors.h"
#include "platform/FileJournal.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfiles::EnterScratchFolder("exorvex-fuzz-journal");
    fuzzfiles::WriteProgramFile("BASE.ST1", std::string(44, 'k'));
    fuzzfiles::WriteProgramFile("BASE.ST2", std::string(385, 's'));
    fuzzfiles::WriteProgramFile("BASE.ST1.previo", std::string(88, 'p'));
    if (size < 1)
        return 0;
    std::string journal(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(journal.data(), static_cast<qsizetype>(journal.size())),
            QCryptographicHash::Sha256);
        journal.append(digest.constData(), static_cast<std::size_t>(digest.size()));
    }
    fuzzfiles::WriteProgramFile(exo::kJournalName, journal);
    bool finished = false;
    try {
        finished = exo::FinishInterruptedChange();
    } catch (const exo::InOutError&) {
        FUZZ_CHECK(std::filesystem::exists(exo::kJournalName));
        return 0;
    }
    FUZZ_CHECK(finished);
    FUZZ_CHECK(!std::filesystem::exists(exo::kJournalName));
    FUZZ_CHECK(!exo::FinishInterruptedChange());
    return 0;
}
