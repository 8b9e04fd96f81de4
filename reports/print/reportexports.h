#pragma once
// The reports library's part of the Project tab's workbook exports (IReportExports): the
// quick-measurement and network summary sheets and the progress window of the recursive export.

// Registers the library's instance with the shell; safe to call more than once.
void RegisterReportExportsLibrary();
