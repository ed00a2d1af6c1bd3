#pragma once

#include "platform/sheet/LibreOffice.h"

// How the spreadsheets reach LibreOffice Calc, read like the other settings
// (environment variable, then [MAROVIA] of "VOLM.INI", then the default):
//
//   program        MAROVIA_SOFFICE                  [MAROVIA] SOFFICE                  "soffice" (on the PATH)
//   start limit s  MAROVIA_SOFFICE_LIMITE_INICIO    [MAROVIA] SOFFICE_LIMITE_INICIO    60
//   call limit s   MAROVIA_SOFFICE_LIMITE_CHAMADA   [MAROVIA] SOFFICE_LIMITE_CHAMADA   30
namespace marovia::app {

sheet::LibreOfficeOptions sheetOptions();

}  // namespace marovia::app
