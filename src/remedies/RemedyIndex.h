#pragma once
// The files derived from the remedy database and the repertory, each a pure function of
// the records it comes from, and the writers that put a derivation in place whole.
//
// Every writer that touches several files does so as one FileChange: a failure or a kill at
// any write leaves all of them as before, and a finished writer leaves all of them as after.
#include "remedies/RecordTable.h"
#include "remedies/RemedyRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace exo {

// What "Ricostruisci File" writes from DBmain.rnd (record 0, the header, left out).
struct RemedyIndexes {
    std::vector<std::string> symptoms;    // Sintomi.txt: distinct indications, sorted
    std::vector<std::string> remedyNames; // ProdotA.txt: distinct names, sorted
    std::array<std::vector<std::string>, 9> planetLists; // SolePri.rnd … NodSPri.rnd
    std::array<std::vector<std::string>, 12> signLists;  // Aries.rnd … Piscis.rnd
    std::vector<std::string> browserList; // ProdotB.txt: names and alias lines, sorted
};

// The derivation. Sintomi.txt and ProdotA.txt follow the sorted entries "INDICATION**NAME"
// and "NAME**INDICATION", each line the entry's head through TrimTail; every entry is
// written, the first one included, and each line once.
RemedyIndexes DeriveRemedyIndexes(const RemedyTable& records);

// The ProdotB.txt lines of one ProdotA.txt line: the line itself and, for a name that starts
// with a product-type code ("JX 8 -", "JX", "MZA", "QZRC", "TZA"), an alias line: the plain
// name, " (", the code, ")", padded or cut to 70 characters, then the full name. The alias of
// a "QZRC" name is in capitals (letters a-z only). The code rules are tried in that order,
// each on the alias the ones before made, so a plain name that starts with a code itself
// ("MZA TZA Ruda") adds a second alias line.
std::vector<std::string> BrowserLinesOf(const std::string& remedyName);

// Writes the 24 index files of a derivation.
void WriteRemedyIndexes(const RemedyIndexes& indexes);
// Reads DBmain.rnd once, derives its indexes, writes them and returns them.
RemedyIndexes RemedyIndexRebuild();

// Patolog.txt: the distinct pathologies of records 1 onwards, sorted.
std::vector<std::string> DerivePathologyIndex(const RepertoryTable& records);
// Rewrites Patolog.txt from Repertorio.rnd.
void RepertoryIndexRebuild();

// Every file derived from the repertory: Patolog.txt, ProdotR.txt and TerCom.Rnd, written
// as one change from one read of Repertorio.rnd.
struct RepertoryIndexes {
    std::vector<std::string> pathologies; // Patolog.txt
    std::vector<std::string> remedyNames; // ProdotR.txt, and TerCom.Rnd's counters
};
RepertoryIndexes RebuildRepertoryIndexes();

// The records of a Repertorio.txt: three lines per entry (pathology, remedy, posology), one
// trailing ",", ".", ":" or ";" of each line removed; the first group is header record 0.
// Lines missing from the last group read as empty; a last group of empty lines is no entry.
std::vector<RepertoryRecord> RepertoryFromText(const std::vector<std::string>& lines);
// Imports Repertorio.txt, read as a user's text (platform/TextImport.h: Windows-1252 or
// UTF-8, a mix refused): rewrites Repertorio.rnd and Patolog.txt as one change. Returns the
// number of entries (records after the header).
std::int64_t ImportRepertory();
// The same import from the lines of another source.
std::int64_t ImportRepertoryLines(const std::vector<std::string>& lines);

// ProdotR.txt (the distinct remedies of the repertory, sorted) and the counter records of
// TerCom.Rnd made from it.
std::vector<std::string> DeriveRepertoryRemedyNames(const RepertoryTable& records);
// Counter records, one per line, cut to 50 characters, counts 0 (RicCom.Rnd from
// ProdotA.txt, TerCom.Rnd from ProdotR.txt).
std::vector<NameCounterRecord> CountersOf(const std::vector<std::string>& lines);
// Writes ProdotR.txt and TerCom.Rnd from Repertorio.rnd as one change.
void WriteRepertoryRemedyNames();
// Writes RicCom.Rnd from ProdotA.txt.
void WriteSymptomCounters();

// The remedy list of the signature, plant and synthesis searches and the record numbers of
// FileDum\Prdts.dum, entry for entry. Names are taken without trailing blanks (cut to 80);
// names holding "Errore" (the header) are left out.
struct RemedyNameList {
    std::vector<std::string> names;
    std::vector<std::int64_t> numbers; // the first record, from 0, of each name
};
RemedyNameList DeriveRemedyNameList(const RemedyTable& records);
// Writes Prdts.dum from DBmain.rnd and returns the list.
RemedyNameList WriteRemedyNumbers();

// The list-order rewrite ("Definitivo" of the editors). `entries` are the editor's list
// entries in the order the user left them, "NAME**INDICATION" (database) or
// "REMEDY**PATHOLOGY" (repertory). The header stays record 0; each entry takes the first
// record not yet taken whose pair equals it (the entry through TrimTail, split, each part
// through TrimTail; a record's pair as the entry it is listed by); records no entry took
// follow at the end in their old order, so the file never holds fewer records.
std::vector<RemedyRecord> RemediesInListOrder(const RemedyTable& records,
                                              const std::vector<std::string>& entries);
std::vector<RepertoryRecord> TherapiesInListOrder(const RepertoryTable& records,
                                                  const std::vector<std::string>& entries);
// Replaces DBmain.rnd / Repertorio.rnd with the records in list order, atomically. Returns
// the number of records written.
std::int64_t RewriteRemediesInListOrder(const std::vector<std::string>& entries);
std::int64_t RewriteTherapiesInListOrder(const std::vector<std::string>& entries);

} // namespace exo
