#pragma once
// The result screen over databases made from the edition's templates: a taxpayer in the
// register, the register form's fields it reads, stored result rows written by the test and a
// scripted calculation run.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "calc/core/resultados.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "results/precalculo.h"
#include "results/puerto_calculo.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/menu_iconos.h"
#include "tests/entry/engine/puerto_mnt_prueba.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {

// The office the tests' settings name.
inline const QString kDespacho = "Asesores Prueba SL";

// Boxes of a stored column and their amounts.
using Cajas = std::map<int, Currency>;

// The image of a column of numCasillas boxes, as the calculation stores it.
inline QByteArray Imagen(const Cajas& cajas, int numCasillas = 3301) {
  QByteArray b(qsizetype(numCasillas) * 8, '\0');
  for (const auto& [casilla, importe] : cajas) {
    const auto v = std::uint64_t(importe.Diezmilesimas());
    for (int k = 0; k < 8; ++k) b[casilla * 8 + k] = char((v >> (8 * k)) & 0xFF);
  }
  return b;
}

// A section form standing in for the real ones: it only records how it was opened.
class SeccionPrueba : public FormularioMnt {
 public:
  SeccionPrueba(PuertoMnt& puerto, const QString& nombre, const QString& tabla)
      : FormularioMnt(puerto, nombre, tabla, nombre) {}
};

// A scripted calculation: each kind of run does what the test gave it, and fails when not given.
class CalculoGuionado : public PuertoCalculo {
 public:
  std::function<ResultadoCalculo(const QString& codigo)> pantalla;
  std::function<bool(const QString& codigo)> lote;

  ResultadoCalculo Calcular(const QString& codigo) override { return pantalla ? pantalla(codigo) : ResultadoCalculo(); }
  bool CalcularLote(const QString& codigo) override { return lote && lote(codigo); }
};

// The result screen's "&Imprimir" and "&Resumen" scripted: each is available when given.
class VentanasGuionadas : public PuertoResultados {
 public:
  std::function<void(Precalculo&, int pagina)> imprimir;
  std::function<bool(Precalculo&, const QString& lista)> resumen;

  bool ImprimirDisponible() const override { return bool(imprimir); }
  void Imprimir(Precalculo& pantalla, int pagina) override { imprimir(pantalla, pagina); }
  bool ResumenDisponible() const override { return bool(resumen); }
  bool Resumen(Precalculo& pantalla, const QString& lista) override { return resumen(pantalla, lista); }
};

class BaseResultados : public ConEntorno {
 protected:
  static constexpr const char* kCodigo = "000001";

  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
    ASSERT_TRUE(CrearResultados(BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(BDTemporal));
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, ComunidadAutonoma, Apl2) "
                      "VALUES (?, 'GARCIA', 'LOPEZ', 'ANA', '01', 1)",
                      {kCodigo});
    RsContribuyentes.Requery();
    const std::pair<int, const char*> campos[] = {{0, kCodigo}, {1, "GARCIA"}, {2, "LOPEZ"}, {3, "ANA"}, {29, "1"}};
    for (const auto& [i, texto] : campos) {
      auto* c = new QLineEdit(texto, &entrada);
      c->setObjectName("Cmp_" + QString::number(i));
    }
    calculo.pantalla = [this](const QString& codigo) {
      ++ejecuciones;
      codigosCalculados << codigo;
      if (alCalcular) alCalcular(ejecuciones);
      return ResultadoCalculo{.ok = !fallar, .aviso = avisoCalculo};
    };
  }
  void TearDown() override {
    ventana.reset();
    DescargarMenuConIconos();
    BDTemporal = jet::Database();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  void Comunidad(const QString& codigo) { entrada.findChild<QLineEdit*>("Cmp_29")->setText(codigo); }

  // A stored result row of the taxpayer, replacing the person's earlier one.
  void Fila(const QString& persona, const Cajas& cajas, jet::Database* db = nullptr, int numCasillas = 3301) {
    jet::Database& d = db ? *db : BDTemporal;
    d.Execute("DELETE * FROM Resultados WHERE ClaveRenta = ? AND Persona = ?", {QString(kCodigo), persona});
    jet::Recordset rs = d.OpenRecordset("Resultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", kCodigo);
    rs.SetField("Persona", persona);
    rs.SetField("Cantidad", Imagen(cajas, numCasillas));
    rs.Update();
  }
  // A family member (of the taxpayer unless another code is given); its Contador.
  long Miembro(const QString& parentesco, const QString& apellido1, const QString& apellido2, const QString& nombre,
               const QString& codigo = kCodigo, const QString& nif = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    rs.SetField("Parentesco", parentesco);
    if (!nif.isEmpty()) rs.SetField("Nif", nif);
    rs.SetField("Apellido1", apellido1);
    rs.SetField("Apellido2", apellido2);
    rs.SetField("Nombre", nombre);
    IniCamposRegistro(rs);
    const long contador = rs.Field("Contador").AsLong();
    rs.Update();
    return contador;
  }
  // The previous edition's temporary database with its result table.
  jet::Database EjercicioAnterior() {
    jet::Database db = ws.CreateDatabase(DirectorioTemporal() + "VEXTemp22.Mdb");
    db.Execute("CREATE TABLE [Resultados] (ClaveRenta TEXT(9),Persona TEXT(2),Cantidad MEMO,Cantidad2 MEMO,"
               "Cantidad3 MEMO,NumHijo1 TEXT(2),NifHijo1 TEXT(10),CantidadH1 MEMO,NumHijo2 TEXT(2),"
               "NifHijo2 TEXT(10),CantidadH2 MEMO)");
    db.Execute("CREATE INDEX [Principal] ON [Resultados] (ClaveRenta,Persona) With Primary;");
    return db;
  }

  // Builds, shows and activates the result screen for the taxpayer (any box it shows must be
  // scripted by the caller).
  Precalculo& Abrir() {
    ventana = std::make_unique<Precalculo>(kCodigo, *calculoPantalla, *ventanas, *seccionesPantalla);
    ventana->show();
    ventana->Form_Activate();
    return *ventana;
  }
  template <typename T = QWidget>
  T* Control(const QString& nombre) {
    T* w = ventana->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  QString Texto(const QString& nombre) {
    QLabel* l = Control<QLabel>(nombre);
    return l ? l->text() : QString("<none>");
  }
  QStringList Lista(int k) {
    QStringList r;
    if (QComboBox* cb = Control<QComboBox>("Cb_" + QString::number(k)))
      for (int i = 0; i < cb->count(); ++i) r << cb->itemText(i);
    return r;
  }
  QComboBox& Cb(int k) { return *Control<QComboBox>("Cb_" + QString::number(k)); }
  // A user's choice in a list.
  void Elegir(int k, int posicion) {
    Cb(k).setCurrentIndex(posicion);
    emit Cb(k).activated(posicion);
  }

  jet::Workspace ws;
  QWidget entrada;
  // The run the screens the tests open start, and what their "&Imprimir" and "&Resumen" open
  // (the scripted ones unless a test points elsewhere).
  CalculoGuionado calculo;
  PuertoCalculo* calculoPantalla = &calculo;
  VentanasGuionadas guionVentanas;
  PuertoResultados* ventanas = &guionVentanas;
  // The section forms the screens' jumps open: none unless a test gives them.
  PuertoMntPrueba secciones;
  // The register form, open on the section forms' port as its section loop keeps it.
  EntradaAbierta abierta{secciones, entrada};
  // The forms' port the screens are built with, on which their register form is open (the
  // stand-in's unless a test opens the real form on another).
  PuertoMnt* seccionesPantalla = &secciones;
  std::unique_ptr<Precalculo> ventana;
  int ejecuciones = 0;
  QStringList codigosCalculados;
  bool fallar = false;
  QString avisoCalculo;
  std::function<void(int)> alCalcular;
};

}  // namespace vex::prueba
