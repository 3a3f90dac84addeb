#include "declfiles/modelo714.h"

#include <QLineEdit>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "declfiles/codigos714.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "declfiles/lineas_patrimonio.h"
#include "declfiles/modelo100.h"
#include "declfiles/plantillas.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/entrada_abierta.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/ficheros.h"
#include "shell/ficheros_aeat.h"
#include "shell/globales.h"

namespace vex {

namespace {

const EdicionFichero714 kEdiciones[] = {
    {2022, "<T714020220A0000>", "</T714020220A0000>", {0, 1100, 1500, 2000, 3100, 3100, 1600, 2100, 2200, 600, 500, 451}, 180, true, true},
    {2021, "<T714020210A0000>", "</T714020210A0000>", {0, 1100, 1500, 2000, 3100, 3300, 1600, 2100, 2200, 600, 500, 451}, 180, false, false},
    {2020, "<T714020200A0000>", "</T714020200A0000>", {0, 1100, 1800, 2100, 3000, 3000, 1300, 2200, 2200, 714, 640, 451}, 150, false, false},
    {2019, "<T714020190A0000>", "</T714020190A0000>", {0, 1100, 1800, 2100, 3000, 3000, 1500, 2200, 2200, 714, 640, 451}, 150, false, false},
};

// The person record sets: for each column, its rule in the six forms (taxpayer, taxpayer abroad,
// spouse, spouse abroad, child, child abroad). "=" the row's own column, "=X" the row's column X,
// "" an empty text, "-" no such column, "<nX" the first n characters of X, "'T" the text T,
// "ape" / "ape," the composed name, "rep" the representative's composed name.
struct ColumnaPersona {
  const char* nombre;
  const char* reglas[6];
};
const ColumnaPersona kColumnas[] = {
    {"Solicitud", {"=", "=", "=", "=", "=", "="}},
    {"Sexo", {"=", "=", "=", "=", "=", "="}},
    {"CambioDomicilio", {"=", "=", "=", "=", "=", "="}},
    {"Nif", {"=", "=", "=", "=", "=", "="}},
    {"Apellido1", {"=", "=", "=", "=", "=", "="}},
    {"Apellido2", {"=", "=", "=", "=", "=", "="}},
    {"Nombre", {"=", "=", "=", "=", "=", "="}},
    {"FechaNacimiento", {"=", "=", "=", "=", "=", "="}},
    {"ComunidadAutonoma", {"=", "=", "=", "=", "=", "="}},
    {"Discapacidad", {"=", "=", "=", "=", "=", "="}},
    {"ApeNombre", {"ape", "ape", "ape,", "ape,", "ape,", "ape,"}},
    {"PaisResidencia", {"=", "=", "", "", "", ""}},
    {"CodigoProvincia", {"<2CodigoPostal", "", "<2CodigoPostal", "", "<2CodigoPostal", ""}},
    {"DomicilioX", {"=Domicilio", "", "=Domicilio", "", "=Domicilio", "-"}},
    {"Domicilio", {"-", "-", "-", "-", "-", "="}},
    {"PoblacionX", {"=Poblacion", "", "=Poblacion", "", "=Poblacion", "=Poblacion"}},
    {"ProvinciaX", {"=Provincia", "", "=Provincia", "", "=Provincia", "=Provincia"}},
    {"Numero", {"=", "", "=", "", "=", ""}},
    {"CodigoPostal", {"=", "", "=", "", "=", "="}},
    {"Escalera", {"=", "", "=", "", "=", ""}},
    {"Piso", {"=", "", "=", "", "=", ""}},
    {"Puerta", {"=", "", "=", "", "=", ""}},
    {"Telefono", {"=", "", "=", "", "=", ""}},
    {"Movil", {"=", "", "=", "", "=", ""}},
    {"BancoIBAN2", {"=", "=", "=BancoIBAN", "=BancoIBAN", "=BancoIBAN", "=BancoIBAN"}},
    {"BancoEntidad2", {"=", "=", "=BancoEntidad", "=BancoEntidad", "=BancoEntidad", "=BancoEntidad"}},
    {"BancoOficina2", {"=", "=", "=BancoOficina", "=BancoOficina", "=BancoOficina", "=BancoOficina"}},
    {"BancoDC2", {"=", "=", "=BancoDC", "=BancoDC", "=BancoDC", "=BancoDC"}},
    {"BancoCuenta2", {"=", "=", "=BancoCuenta", "=BancoCuenta", "=BancoCuenta", "=BancoCuenta"}},
    {"RepresentanteNif", {"=", "=", "", "", "", ""}},
    {"RepresentanteApeNombre", {"rep", "rep", "", "", "", ""}},
    {"DomicilioExtranjero", {"", "=Domicilio", "", "=Domicilio", "", "=Domicilio"}},
    {"OtrosDatosExtranjero", {"", "=OtrosDatosHabitual", "", "=OtrosDatosHabitual", "", "=OtrosDatosHabitual"}},
    {"PoblacionExtranjero", {"", "=Poblacion", "", "=Poblacion", "", "=Poblacion"}},
    {"ProvinciaExtranjero", {"", "=Provincia", "", "", "", "=Provincia"}},
    {"PaisExtranjero", {"", "=PaisRentaExtranjero", "", "", "", ""}},
    {"CodigoPostalExtranjero", {"", "", "", "", "", ""}},
    {"TelefonoExtranjero", {"", "", "", "", "", ""}},
    {"MovilExtranjero", {"", "", "", "", "", ""}},
    {"MunicipioX", {"=Municipio", "", "=Municipio", "", "=Municipio", "-"}},
    {"OtrosDatosHabitualX", {"=OtrosDatosHabitual", "", "=OtrosDatosHabitual", "", "=OtrosDatosHabitual", "-"}},
    {"Municipio", {"-", "-", "-", "-", "-", "="}},
    {"OtrosDatosHabitual", {"-", "-", "-", "-", "-", ""}},
    {"Calificador", {"=", "", "=", "", "=", ""}},
    {"Bloque", {"=", "", "=", "", "=", ""}},
    {"Portal", {"=", "", "=", "", "=", ""}},
    {"PaisResidenciaUE", {"=", "=", "", "=", "", "="}},
    {"Nacionalidad1", {"<1Nacionalidad", "<1Nacionalidad", "", "", "", ""}},
    {"TipoNumeracion", {"=", "", "=", "", "=", ""}},
    {"TipoVia", {"=", "", "=", "", "=", ""}},
    {"EMail", {"", "", "-", "", "-", "-"}},
    {"EstadoCivil", {"-", "-", "-", "-", "'S", "'S"}},
};

QVariant Columna(const jet::Recordset& rs, const QString& nombre) {
  if (rs.Fields().IndexOf(nombre) < 0) return QVariant();
  const jet::Valor v = rs.Field(nombre);
  return v.EsNulo() ? QVariant() : QVariant(v.AsString());
}

QString TextoColumna(const jet::Recordset& rs, const char* nombre) {
  return Columna(rs, QString::fromLatin1(nombre)).toString();
}

class Escritor714 {
 public:
  explicit Escritor714(DeclaracionDebida& d) : d_(d), c_(d.c) {}

  std::optional<QString> Ejecutar() {
    ed_ = EdicionFichero714De(EdicionActual().ejercicio);
    if (!ed_) return std::nullopt;
    GeneracionAbortada = false;
    if (!Personas()) return std::nullopt;
    const std::optional<QString> ruta =
        RutaDeclaracion(d_.carpeta.isEmpty() ? ConBarraFinal(DirectorioTemporal()) : d_.carpeta, stem_,
                        QStringLiteral(".714"));
    if (!ruta) return std::nullopt;
    QStringList registros;
    try {
      for (int p = 1; p <= 11 && !GeneracionAbortada; ++p) Pagina(p, registros);
    } catch (const Error& error) {
      TratarError(QString(), QStringLiteral("Generando PDF"), error);
      return std::nullopt;
    }
    // A file stopped part-way is no declaration: nothing unfinished is written or listed.
    if (GeneracionAbortada) return std::nullopt;
    const QString lenguaje = LeerIniLargo(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("LenguajePDF"));
    QString texto = BloqueApertura714(*ed_, lenguaje, NifDesarrollador()) + registros.join(QString()) + ed_->cierre;
    texto.remove(u'\r').remove(u'\n');
    if (!Grabar(*ruta, texto)) return std::nullopt;
    MarcarFormularioListado(d_.entrada);
    return stem_;
  }

 private:
  jet::Recordset& Fila() { return c_.TablasCalculo[18]; }

  bool Personas() {
    jet::Recordset& fila = Fila();
    persona_ = fila.Field(QStringLiteral("Persona")).Texto().leftJustified(2, u' ', true);
    codigo_ = Recortar(fila.Field(QStringLiteral("ClaveRenta")).Texto());
    jet::Recordset& contribuyentes = c_.TablasCalculo[0];
    contribuyentes.SetIndex(QStringLiteral("Principal"));
    contribuyentes.Seek(QStringLiteral("="), {codigo_});
    if (contribuyentes.NoMatch()) return false;
    const bool extranjero = Recortar(TextoColumna(contribuyentes, "CambioDomicilio")) == QString::fromUtf8("Sí");
    const bool casado = Recortar(TextoColumna(contribuyentes, "EstadoCivil")).startsWith(u'C');
    const bool hayMiembros = HayTablaEnGeneracion(c_.BDRenta, QStringLiteral("MiembrosUF"));
    jet::Recordset miembros;
    if (hayMiembros) miembros = c_.BDRenta.OpenRecordset(QStringLiteral("MiembrosUF"), jet::dbOpenTable, jet::dbReadOnly);
    const auto conyuge = [&]() {
      if (!hayMiembros) return false;
      miembros.SetIndex(QStringLiteral("CodigoPar"));
      miembros.Seek(QStringLiteral("="), {codigo_, QStringLiteral("Cónyuge")});
      return !miembros.NoMatch();
    };
    const QString p = Recortar(persona_);
    if (p.isEmpty() || p == QLatin1String("A")) {
      stem_ = Recortar(TextoColumna(contribuyentes, "Nif")) + u'1';
      registros_ = {RegistroPersona714(contribuyentes, 'C', extranjero), RegistroPersona()};
      if (conyuge()) {
        conyugeComputa_ = Recortar(TextoColumna(miembros, "Calcular")) == QLatin1String("No") ? 0 : 1;
        if (casado) registros_[1] = RegistroPersona714(miembros, 'S', extranjero);
      }
    } else if (p == QLatin1String("B")) {
      conyugeComputa_ = 1;
      if (!conyuge()) return false;
      stem_ = Recortar(TextoColumna(miembros, "Nif")) + u'1';
      registros_ = {RegistroPersona714(miembros, 'S', extranjero), RegistroPersona714(contribuyentes, 'C', extranjero)};
    } else {
      if (!hayMiembros) return false;
      miembros.SetIndex(QStringLiteral("Principal"));
      const Currency contador = Casilla100(d_.casillas, 1000);
      miembros.Seek(QStringLiteral("="), {codigo_, contador.Diezmilesimas() / Currency::kEscala});
      if (miembros.NoMatch()) return false;
      stem_ = Recortar(TextoColumna(miembros, "Nif")) + u'1';
      registros_ = {RegistroPersona714(miembros, 'M', extranjero)};
    }
    return true;
  }

  QString RegistroVacio(int p, bool continuacion) const {
    const int largo = ed_->longitudes[std::size_t(p)];
    QString r(largo, u' ');
    const QString pp = QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
    PonerCampo(r, 1, 11, QStringLiteral("<T714") + pp + QStringLiteral("000>"));
    if (continuacion) PonerCampo(r, 12, 2, QStringLiteral("C0"));
    PonerCampo(r, largo - 11, 12, QStringLiteral("</T714") + pp + QStringLiteral("000>"));
    return r;
  }

  // The layout for reading only: what is read through it needs no restoring for the next file.
  static const TablaPlantilla& Disposicion() { return PlantillaImpresion; }

  void Evaluar(int p, int i, QString& registro, bool& conDatos) {
    Evaluacion714 e{c_, p, i, PlantillaImpresion.Item(i, p), registros_, d_.casillas, d_.fecha, registro, conDatos,
                    1, conyugeComputa_, ed_->ejercicio, persona_, codigo_};
    e.nacionalidadDeCasilla137 = ed_->nacionalidadDeCasilla137;
    GeneradorImpresion714(e);
  }

  void Grupo(int p, int primero, int ultimo) {
    const ContextoLineas cx{codigo_, persona_, conyugeComputa_, ed_->ejercicio, c_.e.Ley().inmobiliario,
                            [this](OrigenActivos o, const QString& codigo) { return Activos(o, codigo); }};
    try {
      LineasPatrimonio(PlantillaImpresion, p, primero, ultimo, lineas_, bloques_, cx);
    } catch (const Error& error) {
      // What was written so far stays; a retry runs the group again from its start.
      if (TratarError(QString(), QStringLiteral("Procedimiento generaración PDF Patrimonio"), error) == te::Reintentar)
        Grupo(p, primero, ultimo);
    }
  }

  std::vector<QHash<QString, QVariant>> Activos(OrigenActivos o, const QString& codigo) {
    const QString tabla = o == OrigenActivos::Inmobiliario ? QStringLiteral("Capital Inmobiliario")
                          : o == OrigenActivos::Mobiliario ? QStringLiteral("Capital Mobiliario")
                                                           : QStringLiteral("Datos Patrimoniales");
    std::vector<QHash<QString, QVariant>> filas;
    if (!HayTablaEnGeneracion(c_.BDRenta, tabla)) return filas;
    // A snapshot reads the rows with the query; a dynaset would read each again by its key.
    jet::Recordset rs = c_.BDRenta.OpenRecordset(
        QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("] WHERE Codigo = ? ORDER BY Contador"),
        jet::dbOpenSnapshot, jet::dbReadOnly, {codigo});
    const jet::Fields& campos = rs.Fields();
    for (; !rs.Eof(); rs.MoveNext()) {
      QHash<QString, QVariant> f;
      for (int i = 0; i < campos.Count(); ++i) {
        const jet::Valor v = rs.Field(i);
        f.insert(campos[i].Name(), v.EsNulo()         ? QVariant()
                                   : v.EsNumerico()   ? QVariant(v.AsDouble())
                                                      : QVariant(v.AsString()));
      }
      filas.push_back(std::move(f));
    }
    return filas;
  }

  void Pagina(int p, QStringList& registros) {
    lineas_ = LineasDetalleEnBlanco(ed_->anchoDetalle);
    bloques_.Limpiar(0);
    bool conDatos = false;
    QString registro = RegistroVacio(p, false);
    const bool patrimonio = p >= 2 && p <= 8;
    int grupo = -1;
    for (int i = 0; i < TablaPlantilla::kItems && Disposicion().Item(i, p).Linea != 0; ++i) {
      if (GeneracionAbortada) return;
      const PlantillaItem& it = Disposicion().Item(i, p);
      const bool columna = it.Grupo > 0;
      if (it.Posicion != 0 && !columna) {
        Evaluar(p, i, registro, conDatos);
        continue;
      }
      if (!patrimonio || it.Longitud < 1) continue;
      if (columna) {
        if (grupo < 0) grupo = i;
        else if (!it.ValorComparado.isEmpty()) {
          Grupo(p, grupo, i);
          grupo = -1;
        }
        continue;
      }
      if (grupo >= 0) {
        Grupo(p, grupo, i - 1);
        grupo = -1;
      }
      Evaluar(p, i, registro, conDatos);
    }
    if (GeneracionAbortada) return;
    if (!patrimonio) {
      registros << registro;
      return;
    }
    Colocar(p, registro, false);
    const int m = PaginasContinuacion(bloques_);
    PonerCampo(registro, 13, 1, QString::number(std::min(m, kPaginasContinuacion)));
    if (m == 0) {
      if (conDatos) registros << registro;
      return;
    }
    registros << registro;
    const auto paginas = PaginarLineas(bloques_);
    for (std::size_t c = 1; c < paginas.size(); ++c) {
      for (int l = 1; l <= kLineasPaginaContinuacion; ++l) lineas_[std::size_t(l)] = paginas[c][std::size_t(l)];
      QString continuacion = RegistroVacio(p, true);
      Colocar(p, continuacion, true);
      registros << continuacion;
    }
  }

  // The asset groups laid out row after row; on a continuation page zeros in the numeric fields.
  void Colocar(int p, QString& registro, bool continuacion) {
    int grupo = -1;
    for (int i = 0; i < TablaPlantilla::kItems && Disposicion().Item(i, p).Linea != 0; ++i) {
      const PlantillaItem& it = Disposicion().Item(i, p);
      if (it.Longitud == 0) continue;
      if (it.Grupo > 0) {
        if (grupo < 0) {
          grupo = i;
          continue;
        }
        if (it.ValorComparado.isEmpty()) continue;
        Disponer(p, grupo, i, registro);
        grupo = -1;
        continue;
      }
      if (continuacion && it.TipoValor != QLatin1String("A"))
        PonerCampo(registro, it.Posicion, it.Longitud, CampoFicheroAEAT2(QStringLiteral("0"), it.TipoValor, it.Longitud, 0));
    }
  }

  void Disponer(int p, int primero, int ultimo, QString& registro) {
    const PlantillaItem& cierre = Disposicion().Item(ultimo, p);
    int pos = Disposicion().Item(primero, p).Posicion;
    int linea = cierre.Linea - 1;
    const int filas = cierre.Grupo + 1;
    for (int r = 1; r <= filas; ++r) {
      ++linea;
      for (int k = primero; k <= ultimo; ++k) {
        const PlantillaItem& it = Disposicion().Item(k, p);
        const QString bruto = linea >= 1 && linea <= kLineasDetalle
                                  ? lineas_[std::size_t(linea)].mid(it.InicioDetalle - 1, std::max<int>(0, it.Ancho))
                                  : QString(std::max<int>(0, it.Ancho), u' ');
        const QString v = ValorGrupo(p, it, bruto, ed_->mascaraZ);
        if (!v.isNull()) PonerCampo(registro, pos, it.Longitud, v);
        pos += it.Longitud;
      }
    }
  }

  static QString ValorGrupo(int p, const PlantillaItem& it, QString v, bool mascaraZ) {
    if (it.TipoValor == QLatin1String("A"))
      return v.trimmed().isEmpty() ? QString() : CampoFicheroAEAT2(v, QStringLiteral("A"), it.Ancho, 0);
    if (v.trimmed().isEmpty() && (it.Longitud == 13 || it.Longitud == 5)) v = QStringLiteral("0");
    if (it.TipoValor == QLatin1String("Z") && p == 8 && mascaraZ) {
      // 15 integer and 9 decimal digits: 24 digits once the comma is gone.
      const std::optional<Currency> n = ImporteDesdeTexto(v.trimmed());
      QString z = v.trimmed().isEmpty() ? QString() : FormatoNumero(n.value_or(Currency()), u"000000000000000.000000000");
      z.remove(u',');
      return z.isEmpty() ? QString(24, u'0') : z;
    }
    if (it.TipoValor == QLatin1String("D") && it.Longitud == 5) return CampoFicheroAEAT2(v, QStringLiteral("D"), 3, 2);
    return CampoFicheroAEAT2(v, it.TipoValor, it.Longitud, 0);
  }

  // Written beside the final file, which it then replaces whole (GrabarFicheroBinario). A file
  // held by another program lets the user retry or give the file up; any other failure goes to
  // the error report. Either way the old file stays as it was.
  bool Grabar(const QString& ruta, const QString& texto) {
    for (;;) {
      try {
        GrabarFicheroBinario(ruta, texto);
        return true;
      } catch (const Error& error) {
        if (error.numero() != err::PermisoDenegado && error.numero() != err::ErrorAccesoRuta) {
          if (TratarError(QString(), QStringLiteral("Generando PDF"), error, ruta) == te::Reintentar) continue;
          return false;
        }
      }
      if (MsgBox(QStringLiteral("\nEl fichero no se puede generar porque tiene abierto un explorador de internet que "
                                "impide su proceso\n\nCierre dichos exploradores y pulse <Aceptar> para continuar la "
                                "presentación de la declaración."),
                 mb::ReintentarCancelar + mb::Informacion, QStringLiteral("Información")) != rb::Reintentar)
        return false;
    }
  }

  DeclaracionDebida& d_;
  Calculo& c_;
  const EdicionFichero714* ed_ = nullptr;
  RegistrosPersona registros_;
  QString persona_, codigo_, stem_;
  int conyugeComputa_ = 0;
  LineasDetalle lineas_;
  BloquesPagina bloques_;
};

}  // namespace

const EdicionFichero714* EdicionFichero714De(int ejercicio) {
  for (const EdicionFichero714& e : kEdiciones)
    if (e.ejercicio == ejercicio) return &e;
  return nullptr;
}

QString BloqueApertura714(const EdicionFichero714& ed, const QString& lenguajePDF, const QString& nifDesarrollador) {
  const QString l = lenguajePDF.trimmed();
  const QChar letra = l == QLatin1String("1") ? u'C' : l == QLatin1String("2") ? u'G' : l == QLatin1String("3") ? u'V' : u'E';
  return ed.apertura + QStringLiteral("<AUX>") + QString(30, u' ') + letra + QString(47, u' ') +
         nifDesarrollador.leftJustified(9, u' ', true) + QString(213, u' ') + QStringLiteral("</AUX>");
}

RegistroPersona RegistroPersona714(const jet::Recordset& rs, char forma, bool extranjero) {
  const int columna = (forma == 'C' ? 0 : forma == 'S' ? 2 : 4) + (extranjero ? 1 : 0);
  RegistroPersona r;
  r.existe = true;
  const auto t = [&rs](const char* c) { return TextoColumna(rs, c); };
  for (const ColumnaPersona& c : kColumnas) {
    const QString regla = QString::fromLatin1(c.reglas[columna]);
    const QString nombre = QString::fromLatin1(c.nombre);
    QVariant v;
    if (regla == QLatin1String("-")) continue;
    if (regla == QLatin1String("=")) v = Columna(rs, nombre);
    else if (regla.isEmpty()) v = QString();
    else if (regla.startsWith(u'=')) v = Columna(rs, regla.mid(1));
    else if (regla.startsWith(u'<')) v = Columna(rs, regla.mid(2)).toString().left(regla.at(1).digitValue());
    else if (regla.startsWith(u'\'')) v = regla.mid(1);
    else if (regla == QLatin1String("ape")) v = t("Apellido1") + u' ' + t("Apellido2") + u' ' + t("Nombre");
    else if (regla == QLatin1String("ape,")) v = t("Apellido1") + u' ' + t("Apellido2") + QStringLiteral(", ") + t("Nombre");
    else if (regla == QLatin1String("rep"))
      v = Recortar(t("RepresentanteApellido1")) + u' ' + Recortar(t("RepresentanteApellido2")) + u' ' +
          Recortar(t("RepresentanteNombre"));
    r.campos.insert(nombre, v);
  }
  return r;
}

void MarcarFormularioListado(EntradaAbierta* entrada) {
  if (!entrada) return;
  if (QLineEdit* campo = Cmp(entrada->Formulario(), 28)) campo->setText(QStringLiteral("2-Listada"));
}

std::optional<QString> GenerarFichero714(DeclaracionDebida& d) { return Escritor714(d).Ejecutar(); }

void InstalarModelo714(ServiciosGeneracion& s) { s.GenerarFichero714 = GenerarFichero714; }

}  // namespace vex
