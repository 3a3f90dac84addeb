#pragma once
// The reminder, during the filing campaign and at most every few days, that a newer version of
// the program may exist.
#include <QDate>
#include <QString>

namespace vex {

// The text of the main window's notice label LbVerAuto.
QString TextoAvisoVersion();

// True when today lies within the window (first and last day "dd-mm-yyyy", both included) and
// at least that many days have passed since [General] "FechaUltimaKWO"; a missing or unreadable
// value counts as the window's first day.
bool VentanaAvisoVersion(const QString& primerDia, const QString& ultimoDia, int dias,
                         const QDate& hoy = QDate::currentDate());

// The notice at the main window's load: true when it is due, and then today is written to
// [General] "FechaUltimaKWO". The window is the edition's.
bool AvisoVersionDebido(const QDate& hoy = QDate::currentDate());

}  // namespace vex
