#pragma once
// "Listado PDF" of the fiscal-year 2020 and 2019 editions, which nothing opens: declaration files
// turned into PDFs on plain paper by the agency's print module, an outside program, and the PDFs
// opened one after another.
//
// The module lives in the module folder, RutaAplicacion + campaign year + "/100a/": the script
// "R13PDF.sh" stands for it, or, when the marker "VexJava.Ind" is there, "R13PDF.jar" run by
// java (key "Java" of [General] in VEX.INI, else "java" on PATH). It is started with an argument
// vector, never a command line, in the module folder, where it leaves its error file.
#include <QString>
#include <QStringList>

namespace vex {

struct ListadoPdf {
  QStringList ficheros;  // base names; one ending in "1" is a model-714 file, which is not listed
  QStringList codigos;   // the taxpayers' codes, in the same order
  QString carpeta;       // of the files and the PDFs, ending in "/"; empty: the temporary folder
  bool completo = false; // the module's completion option "/C:S"
};

QString CarpetaModuloPdf();

struct OrdenModulo {
  QString programa;
  QStringList argumentos;
};
// The module's run for one file: "/E:" input, "/R:" base + ".ERR", "/C:S" when complete, and
// the language of [General] "LenguajePDF" ("1" C, "2" G, "3" V, anything else E). Nothing
// (an empty program) when the marker asks for java and there is none.
OrdenModulo OrdenModuloPdf(const QString& entrada, const QString& base, bool completo);

// The listing. A file whose run leaves no error file has its PDF opened; an empty error file,
// neither opened nor reported; one with lines, the incident report "INCID.TXT" of the temporary
// folder shown in the text viewer and no PDF. Returns the PDFs opened.
QStringList ListarPapelBlanco(const ListadoPdf& listado);

}  // namespace vex
