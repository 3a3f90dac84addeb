#pragma once
// The week's backup copy of the data folder's databases, into its folder "Seguridad/".
#include <QDate>

#include "shell/ficheros.h"

namespace vex {

// Makes the copies when due: when "Seguridad/" had to be created, when its marker
// "Seguridad.Vex" is missing, or on a Monday whose date is after the marker's. Each database
// that opens with the database password is copied, consistently, to "Seguridad/" + its name +
// ".Vex". The backup is whole or nothing: the new copies replace the previous ones only once
// every one of them is made, and the marker then takes today's date. One that cannot be
// finished (a full disk, a database another program holds) leaves last week's copies and the
// marker as they were, removes what it had copied, and tells the user once in the run that the
// office has no current backup, with the cause ("Disco lleno") and the folder; the next start
// tries again. [General] "CopiaSeguridadBD" = "N" of "VEX.INI" turns it off. Besides the general
// and the detail database, the databases of the office's other applications that [Aplicaciones]
// "BaseDatos1" … "BaseDatos3" name (their stems, the campaign suffix and ".Mdb" added) when
// present. Start-up calls it before AbrirBDs, with no database of the data folder open. hoy is
// the date it runs on and espacioLibre reads the free bytes of "Seguridad/" (tests give their
// own).
void CopiaSeguridadBD(const QDate& hoy = QDate::currentDate(),
                      const LectorEspacioLibre& espacioLibre = EspacioLibreEnDisco);

}  // namespace vex
