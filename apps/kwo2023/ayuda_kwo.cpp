// Usage: AyudaKwo <edition folder>
// Writes the program's help page (IdAplicacion + ".htm", which F1 and "Manual de ayuda" open)
// and the field-help file ("KWO" + suffix + ".INI", which the forms' help line reads) into the
// edition folder, both from the data-entry forms as the program builds them: each field's
// caption from the form and what it accepts from the field catalogue. Run at build time, with
// no window shown and no settings or databases touched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "editions/edicion.h"
#include "entry/engine/ayuda_campos.h"
#include "entry/engine/catalogo_campos.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/sections/secciones_entrada.h"
#include "platform/base/sin_puerto.h"
#include "platform/ui/mensajes.h"
#include "shell/menu_iconos.h"

namespace {

// Nothing may wait for an answer while the build runs: every box is answered No and told.
class SinVentanas : public vex::ServicioMensajes {
 public:
  int Mensaje(const QString& texto, int, const QString&) override {
    std::fprintf(stderr, "AyudaKwo: %s\n", qPrintable(texto));
    return vex::rb::No;
  }
  QString Entrada(const QString&, const QString&, const QString&) override { return {}; }
  void Pitido() override {}
  int Modal(QDialog&) override { return 0; }
};

bool Escribir(const QString& ruta, const QByteArray& datos) {
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
    std::fprintf(stderr, "AyudaKwo: no se pudo escribir %s\n", qPrintable(ruta));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The forms read the shared settings file when they are made: a folder of its own, empty.
  QTemporaryDir windows;
  qputenv("VEX_WINDOWS_DIR", windows.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "uso: AyudaKwo <carpeta de la edición>\n");
    return 2;
  }
  vex::InstalarServicioMensajes(std::make_unique<SinVentanas>());

  // The forms open nothing here.
  vex::PuertoEntradaDatos sinVentanasEntrada;
  vex::PuertoMiembrosUF sinVentanas;
  vex::PuertoMnt& sinFormularios = vex::SinPuerto<vex::PuertoMnt>();
  // The register form and the section forms in the order of their tabs; the regional
  // deductions form has the fields of each community and is left to its help line.
  std::vector<std::unique_ptr<QWidget>> formularios;
  formularios.push_back(std::make_unique<vex::EntradaDatos>(sinVentanasEntrada));
  formularios.push_back(std::make_unique<vex::MiembrosUF>(sinVentanas, sinFormularios));
  for (int seccion = 1; seccion <= 13; ++seccion)
    if (seccion != 11) formularios.push_back(vex::CrearSeccionEntrada(seccion, sinFormularios));
  QList<const QWidget*> lista;
  for (const auto& f : formularios) {
    vex::CatalogoCampos(*f);
    lista << f.get();
  }

  const vex::Edicion& ed = vex::EdicionActual();
  const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
  QDir().mkpath(carpeta);
  const QString titulo = QStringLiteral("Ayuda de Renta ") + ed.Ejercicio();
  const bool ok =
      Escribir(carpeta + ed.IdAplicacion() + QStringLiteral(".htm"), vex::PaginaAyuda(titulo, lista).toUtf8()) &&
      Escribir(carpeta + QStringLiteral("KWO") + ed.Sufijo() + QStringLiteral(".INI"), vex::FicheroAyudaCampos(lista));
  formularios.clear();
  // The forms' pictures live in a hidden form that must go before the application.
  vex::DescargarMenuConIconos();
  return ok ? 0 : 1;
}
