#pragma once
// The conventions that the readers of catalogue texts rely on, checked while a catalogue is
// compiled. Descriptions keep the part of a connection text after its first "/", so a text with
// a "/" must put it between a kind and the whole size ("Thread/Rp 1/2 ..."), never inside the
// size's own fraction; pages write "PN " before a pressure-class text, so that text is the
// number alone. A text that breaks one is reported at the line of its object's text.

#include <QString>
#include <map>

class CBinIStream;
class CDataBase;
class CReadReport;
class CXmlIdsTab;

// Where the text of each object was read: its source as the report names it, and its line.
struct STextPlace {
    QString source;
    int line = 0;
};
using TextPlaces = std::map<QString, STextPlace>;

// The places of the texts read from now on go into places, until the collector is cleared
// (null). One collector for the process: the compile that sets it holds the build lock.
void SetTextPlacesCollector(TextPlaces* places);
// Called by a text reader at the line of the object's text; nothing while no collector is set.
void NoteTextPlace(const QString& ID, const CBinIStream& in, int line);

// Why the text breaks its reader's convention, empty when it keeps it: for a connection
// (connection true) or a pressure class.
QString ConnectionTextProblem(const QString& text);
QString PressureClassTextProblem(const QString& text);

// Reports every connection and every entry of "PN_TAB" whose text, translated through texts,
// breaks its convention, at the place its text was read (no line when it was not noted).
// Returns the number of reports.
int CheckTextConventions(CDataBase& db, const CXmlIdsTab& texts, const TextPlaces& places, CReadReport& report);
