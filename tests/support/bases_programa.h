#pragma once
// The program's databases in a test's folders, as start-up leaves them: the edition's empty
// templates copied from the build into the test's edition folder, the data folder made from them
// and the general, detail and legal databases open.
#include <QStringList>

namespace vex::prueba {

class Entorno;

// The workspace must be set (FijarEspacioBD) first. otros: further files of the build's edition
// folder to copy ("TIPOVIA.TAB"). False, with a test failure added, when any step fails.
bool AbrirBasesPrograma(const Entorno& entorno, const QStringList& otros = {});

}  // namespace vex::prueba
