#pragma once
// The line syntax shared by every text-database file (UTF-16LE with byte-order mark).

#include <QString>

class CBinIStream;

// The next significant line: comments, tabs, spaces outside quotes and empty lines dropped,
// trimmed. Null at the end of the stream. Reading the first line (counter 0) skips the mark.
QString ReadDbTextLine(CBinIStream& in, int& lineCounter, bool dropTabs = true);
