#include "declfiles/lineas_patrimonio.h"

#include <algorithm>
#include <initializer_list>

#include "calc/core/ley.h"
#include "declfiles/codigos100.h"
#include "declfiles/plantillas.h"
#include "platform/base/importes.h"
#include "shell/ficheros_aeat.h"

namespace vex {

namespace {

using Fila = QHash<QString, QVariant>;

QString Texto(const Fila& f, const QString& campo) {
  const QVariant v = f.value(campo);
  return v.isNull() ? QString() : v.toString();
}
QString Texto(const Fila& f, const char* campo) { return Texto(f, QString::fromUtf8(campo)); }

// A Null or blank column counts as 0.
Currency Importe(const Fila& f, const QString& campo) {
  const QVariant v = f.value(campo);
  if (v.isNull()) return Currency();
  if (v.typeId() == QMetaType::QString) {
    QString t = v.toString().trimmed();
    if (t.isEmpty()) return Currency();
    t.replace(u',', u'.');
    return Currency::DesdeDouble(t.toDouble());
  }
  return Currency::DesdeDouble(v.toDouble());
}
Currency Importe(const Fila& f, const char* campo) { return Importe(f, QString::fromUtf8(campo)); }

bool Si(const Fila& f, const char* campo) { return Texto(f, campo).trimmed() == QString::fromUtf8("Sí"); }

bool Uno(const QString& valor, std::initializer_list<const char*> valores) {
  for (const char* v : valores)
    if (valor == QLatin1String(v)) return true;
  return false;
}

QString Tipo(const Fila& f) { return Texto(f, "TipoInmueble").left(2); }
QString Titular(const Fila& f) { return Texto(f, "Titular").left(1); }
QString Apartado(const Fila& f, int n) { return Texto(f, "Apartado").left(n); }
QString ClaseMobiliario(const Fila& f, int n) { return Texto(f, "ClaseActivoPatrimonio").left(n); }

bool Marcas(const Fila& f) { return Si(f, "CalculaPatrimonio") && Si(f, "Calcular"); }
bool SumaValores(const Fila& f) {
  return Importe(f, "ValorCatastral") + Importe(f, "ValorAdquisicion") + Importe(f, "ValorComprobado") > Currency();
}
bool Saldos(const Fila& f) {
  return Importe(f, "Saldo3112") + Importe(f, "SaldoMedio") + Importe(f, "ValorMedio") + Importe(f, "ValorNominal") >
         Currency();
}
bool Inmueble(const Fila& f) { return Marcas(f) && SumaValores(f); }

using O = OrigenActivos;

// A class of other assets: the section's first n characters equal to the text.
ClaseActivos Patrimoniales(const char* codigo, int bloque, int bloques, int total, const char* apartado, int n) {
  const QString a = QString::fromLatin1(apartado);
  return {QString::fromLatin1(codigo), bloque, bloques, total, false, {O::Patrimoniales},
          [a, n](O, const Fila& f) { return Apartado(f, n) == a; }};
}

// An asset class of securities with the class letter(s) of ClaseActivoPatrimonio.
ClaseActivos Valores(const char* codigo, int bloque, int bloques, int total, const char* clase) {
  const QString k = QString::fromLatin1(clase);
  return {QString::fromLatin1(codigo), bloque, bloques, total, false, {O::Mobiliario},
          [k](O, const Fila& f) {
            return ClaseMobiliario(f, 2) == k && Titular(f) != QLatin1String("U") && Si(f, "Calcular") && Saldos(f);
          }};
}

std::vector<ClaseActivos> Clases() {
  std::vector<ClaseActivos> c;
  c.push_back({"F0", 1, 3, 8, true, {O::Inmobiliario}, [](O, const Fila& f) {
                 return Tipo(f) == QLatin1String("VH") && Uno(Titular(f), {"P", "U"}) && Inmueble(f);
               }});
  c.push_back({"F5", 2, 0, 102, false, {O::Inmobiliario}, [](O, const Fila& f) {
                 const QString t = Tipo(f), h = Titular(f);
                 return ((Uno(t, {"OV", "VA", "AF", "SO", "LO", "LA", "PP", "VS"}) && h != QLatin1String("U")) ||
                         (t == QLatin1String("VH") && h == QLatin1String("N"))) &&
                        Inmueble(f);
               }});
  c.push_back({"F6", 3, 0, 60, false, {O::Inmobiliario}, [](O, const Fila& f) {
                 return Uno(Tipo(f), {"RU", "RA", "RB", "RN"}) && Titular(f) != QLatin1String("U") && Inmueble(f);
               }});
  const auto afectos = [](bool usufructo) {
    return [usufructo](O o, const Fila& f) {
      return o == O::Inmobiliario && Uno(Tipo(f), {"AA", "AE", "AI"}) &&
             (Titular(f) == QLatin1String("U")) == usufructo && Inmueble(f);
    };
  };
  c.push_back({"F7", 1, 3, 14, false, {O::Patrimoniales, O::Inmobiliario}, [afectos](O o, const Fila& f) {
                 return o == O::Patrimoniales ? Apartado(f, 2) == QLatin1String("C1") : afectos(true)(o, f);
               }});
  c.push_back({"F8", 2, 0, 60, false, {O::Patrimoniales, O::Inmobiliario}, [afectos](O o, const Fila& f) {
                 return o == O::Patrimoniales ? Apartado(f, 2) == QLatin1String("C2") : afectos(false)(o, f);
               }});
  c.push_back(Patrimoniales("F9", 3, 0, 12, "D ", 2));
  c.push_back({"F10", 1, 3, 72, false, {O::Mobiliario}, [](O, const Fila& f) {
                 return ClaseMobiliario(f, 1) == QLatin1String("E") && Titular(f) != QLatin1String("U") &&
                        Si(f, "Calcular") &&
                        Importe(f, "SaldoMedio") + Importe(f, "ValorMedio") + Importe(f, "Saldo3112") > Currency();
               }});
  c.push_back(Valores("F11", 2, 0, 40, "F1"));
  c.push_back(Valores("F12", 3, 0, 12, "F2"));
  c.push_back(Valores("F13", 1, 4, 60, "G1"));
  c.push_back(Valores("F14", 2, 0, 78, "G2"));
  c.push_back(Valores("F15", 3, 0, 12, "G3"));
  c.push_back(Valores("F16", 4, 0, 12, "G4"));
  c.push_back(Patrimoniales("F17", 1, 4, 6, "H1", 2));
  c.push_back(Patrimoniales("F28", 2, 0, 6, "H2", 2));
  c.push_back(Patrimoniales("F18", 3, 0, 21, "I ", 2));
  c.push_back(Patrimoniales("F19", 4, 0, 21, "J", 1));
  c.push_back(Patrimoniales("F20", 1, 4, 24, "K", 1));
  c.push_back(Patrimoniales("F21", 2, 0, 36, "L", 1));
  c.push_back({"F22", 3, 0, 12, false, {O::Inmobiliario, O::Mobiliario}, [](O o, const Fila& f) {
                 if (Titular(f) != QLatin1String("U")) return false;
                 if (o == O::Mobiliario) return Si(f, "Calcular");
                 return !Uno(Tipo(f), {"VH", "AA", "AE", "AI"}) && Marcas(f);
               }});
  c.push_back(Patrimoniales("F23", 4, 0, 6, "N", 1));
  c.push_back(Patrimoniales("F24", 1, 5, 6, "O", 1));
  c.push_back(Patrimoniales("F25", 2, 0, 6, "P ", 2));
  c.push_back(Patrimoniales("F30", 3, 0, 24, "VI", 2));
  c.push_back(Patrimoniales("F26", 4, 0, 12, "Q", 1));
  c.push_back(Patrimoniales("F27", 5, 0, 11, "DE", 2));
  return c;
}

// The columns the group's items read, computed ones added to the row's own.
Fila Columnas(const ClaseActivos& clase, O origen, const Fila& f) {
  Fila r = f;
  const auto pon = [&r](const char* campo, const QVariant& v) { r.insert(QString::fromUtf8(campo), v); };
  pon("Titula", Titular(f));
  if (origen == O::Patrimoniales) {
    pon("ClaveInm", Texto(f, "Clave").left(1));
    const bool dos = Uno(clase.codigo, {"F18", "F19"});
    pon("ValorUtilizado1", Texto(f, "ValorUtilizado").left(dos ? 2 : 1));
    pon("SituacionClave1", Texto(f, "SituacionClave").left(1));
    if (clase.codigo == QLatin1String("F7")) pon("DomicilioFis", f.value(QStringLiteral("Domicilio")));
    if (clase.codigo == QLatin1String("F8")) pon("DescripcionBien", f.value(QStringLiteral("Domicilio")));
    return r;
  }
  pon("PorcentajeParticipacion", f.value(QStringLiteral("PorcentajePatrimonio")));
  if (origen == O::Inmobiliario) {
    const QString direccion = Texto(f, "Domicilio").trimmed() + u' ' + Texto(f, "Municipio").trimmed() + u' ' +
                              Texto(f, "Provincia").trimmed();
    pon("Clase", Tipo(f));
    pon("DireccionTotal", direccion);
    pon("ValorUtilizado1", Texto(f, "ValorUtilizado").left(1));
    pon("SituacionClave1", Texto(f, "SituacionClave").left(1));
    if (clase.codigo == QLatin1String("F7")) {
      pon("ClaveInm", QStringLiteral("U"));
      pon("DomicilioFis", direccion);
    } else if (clase.codigo == QLatin1String("F8")) {
      pon("DescripcionBien", direccion);
    }
    return r;
  }
  if (clase.codigo == QLatin1String("F10")) pon("ValorNominal", 0);
  if (clase.codigo == QLatin1String("F22")) {
    pon("DireccionTotal", f.value(QStringLiteral("Entidad")));
    pon("ValorAdquisicion", 0);
    pon("ValorCatastral", 0);
    pon("ReferenciaCatastral", QString());
    pon("ValorUtilizado1", QString());
    pon("SituacionClave1", QStringLiteral("0"));
  }
  return r;
}

Currency Centimos(double v) { return RedondearImporte(v); }

// The share and the participation percentage applied in turn, each rounded.
Currency ConParte(Currency valor, double parte, Currency participacion) {
  valor = Centimos(valor * parte);
  if (participacion > Currency()) valor = Centimos(valor * participacion.ADouble() / 100);
  return valor;
}

Currency Mayor(std::initializer_list<Currency> v) { return std::max(v); }

// The asset's value for the person by its class's rule.
Currency Valoracion(const ClaseActivos& clase, O origen, const Fila& f, double parte, const QString& columnaValor,
                    const ContextoLineas& cx) {
  const auto I = [&f](const char* c) { return Importe(f, c); };
  const Currency participacion = I("PorcentajeParticipacion");
  const QString titula = Titular(f);
  const int nacimiento = Texto(f, "AñoNacimiento").trimmed().toInt();
  const auto usufructo = [&](Currency v, int desde) {
    if (nacimiento > desde && !titula.isEmpty()) return ValorConUsufructo(v, titula.at(0), nacimiento, cx.ejercicio, cx.ley);
    return v;
  };
  const QString& k = clase.codigo;
  if (origen == O::Patrimoniales) return ConParte(I("ValorPatrimonial"), parte, participacion);
  if (origen == O::Inmobiliario) {
    const Currency v =
        ConParte(Mayor({I("ValorAdquisicion"), I("ValorCatastral"), I("ValorComprobado")}), parte, participacion);
    if (k == QLatin1String("F22") && columnaValor == QLatin1String("ValorAdquisicion")) return v;
    return usufructo(v, 0);
  }
  Currency base;
  int desde = 1880;
  if (k == QLatin1String("F10")) {
    base = std::max(I("Saldo3112"), I("SaldoMedio"));
  } else if (k == QLatin1String("F12")) {
    base = !I("ValorNominal").EsCero() ? I("ValorNominal") : Mayor({I("SaldoMedio"), I("ValorMedio"), I("Saldo3112")});
  } else if (k == QLatin1String("F22")) {
    base = Mayor({I("ValorNominal"), I("SaldoMedio"), std::max(I("Saldo3112"), I("ValorMedio"))});
    desde = 0;
  } else {
    base = !I("ValorMedio").EsCero() ? I("ValorMedio") : Mayor({I("SaldoMedio"), I("ValorNominal"), I("Saldo3112")});
  }
  const Currency v = ConParte(base, parte, participacion);
  if (k == QLatin1String("F22") && columnaValor == QLatin1String("ValorAdquisicion")) return v;
  return usufructo(v, desde);
}

void Poner(QString& linea, int inicio, const QString& valor) {
  if (inicio < 1 || linea.isEmpty()) return;
  for (int i = 0; i < valor.size() && inicio - 1 + i < linea.size(); ++i) linea[inicio - 1 + i] = valor.at(i);
}

QString Cortar(const QString& v, int ancho, bool texto) {
  if (ancho > 0 && ancho < v.size()) return texto ? v.left(ancho) : v.right(ancho);
  return v;
}

QString LineaContinuacionVacia() { return QStringLiteral("*").leftJustified(kAnchoContinuacion, u' '); }

}  // namespace

double ParteTitularidad(const QString& persona, const QString& perceptores, int conyugeComputa) {
  if (persona == QLatin1String("  ")) return 1;
  QChar letra;
  if (persona == QLatin1String("A ")) letra = u'D';
  else if (persona == QLatin1String("B ")) letra = u'C';
  else letra = persona.size() > 1 ? persona.at(1) : QChar(u' ');
  const QString p = perceptores.leftJustified(2, u'.');
  if (p.left(2) == QLatin1String("..")) {
    if (conyugeComputa == 0 && letra == u'D') return 1;
    if (conyugeComputa == 1 && (letra == u'D' || letra == u'C')) return 0.5;
    return 0;
  }
  if (p.at(0) == letra || p.at(1) == letra) return (p.at(0) == u'.') != (p.at(1) == u'.') ? 1 : 0.5;
  return 0;
}

int PorcentajeUsufructo(const LeyInmobiliario& ley, int edad) {
  return std::clamp(ley.usufructoMaximo + ley.usufructoEdad - 1 - edad, ley.usufructoMinimo, ley.usufructoMaximo);
}

Currency ValorConUsufructo(Currency valor, QChar titula, int nacimiento, int ejercicio, const LeyInmobiliario& ley) {
  if (titula != u'U' && titula != u'N') return valor;
  const int p = PorcentajeUsufructo(ley, ejercicio - nacimiento);
  const Currency usufructo = RedondearImporte(valor * double(p) / 100);
  return titula == u'U' ? usufructo : valor - usufructo;
}

const ClaseActivos* BuscarClaseActivos(const QString& codigo) {
  static const std::vector<ClaseActivos> clases = Clases();
  for (const ClaseActivos& c : clases)
    if (c.codigo == codigo) return &c;
  return nullptr;
}

void BloquesPagina::Limpiar(int numero) {
  bloques = numero;
  bloque = {};
}

LineasDetalle LineasDetalleEnBlanco(int ancho) {
  LineasDetalle l(kLineasDetalle + 1, QString(ancho, u' '));
  l[0].clear();
  return l;
}

void LineasPatrimonio(const TablaPlantilla& plantilla, int pagina, int primero, int ultimo, LineasDetalle& lineas,
                      BloquesPagina& bloques, const ContextoLineas& cx) {
  const PlantillaItem& f = plantilla.Item(primero, pagina);
  const ClaseActivos* clase = BuscarClaseActivos(f.ValorComparado.trimmed());
  if (!clase) return;
  if (clase->bloquesPagina > 0) bloques.Limpiar(clase->bloquesPagina);
  if (clase->bloque > bloques.bloques) bloques.bloques = clase->bloque;
  BloquesPagina::Bloque& b = bloques.bloque[clase->bloque];
  const int filas = std::max<int>(1, f.FilasGrupo);
  b.filasPagina = filas;
  b.primeraLinea = f.Linea;
  // A block never needs more than the pages position 13 can count, nor more lines than it keeps.
  b.capacidad = clase->continuacionFija ? clase->total : clase->total - filas;
  b.capacidad = std::clamp(b.capacidad, 1, std::min(kLineasBloque, kPaginasContinuacion * filas));
  b.lineas.assign(b.capacidad + 1, QString());
  b.almacenadas = 0;

  QString valorada;
  for (int i = primero; i <= ultimo; ++i)
    if (plantilla.Item(i, pagina).CasillaAux == 0) valorada = plantilla.Item(i, pagina).Campo;
  const bool hayValorada = !valorada.isNull();
  const PlantillaItem& ultimoItem = plantilla.Item(ultimo, pagina);

  Currency total;
  int continuacion = 0, fila = 0;
  for (O origen : clase->origenes) {
    for (const Fila& cruda : cx.filas(origen, cx.codigo)) {
      if (!clase->admite(origen, cruda)) continue;
      const Fila r = Columnas(*clase, origen, cruda);
      const QString perceptores = Texto(r, "Perceptor1").left(1) + Texto(r, "Perceptor2").left(1);
      const double parte = ParteTitularidad(cx.persona, perceptores, cx.conyugeComputa);
      if (parte == 0) continue;
      const Currency valor = Valoracion(*clase, origen, r, parte, valorada, cx);
      // An asset of no value takes no row: nothing of it is placed.
      if (hayValorada && valor.EsCero()) continue;
      const Currency participacion = Importe(r, "PorcentajeParticipacion");
      QString buffer = LineaContinuacionVacia();
      for (int i = primero; i <= ultimo; ++i) {
        const PlantillaItem& it = plantilla.Item(i, pagina);
        const QString& campo = it.Campo;
        const bool texto = it.TipoValor == QLatin1String("A");
        QString v;
        bool cero = false;
        if (texto) {
          v = Texto(r, campo);
          if (campo == QLatin1String("NifOtroPais")) v = v.trimmed() == QString::fromUtf8("Sí") ? QStringLiteral("X") : QString();
          v = NormalizarTexto(v);
          v.replace(u'.', u' ');
          if (clase->codigo == QLatin1String("F5") && campo == QLatin1String("Clase"))
            v = Uno(v, {"OV", "VA", "AF"}) ? QStringLiteral("V") : Uno(v, {"LO", "LA"}) ? QStringLiteral("L") : QStringLiteral("O");
          if (Uno(clase->codigo, {"F17", "F28"}) && campo == QLatin1String("Titula") && v == QLatin1String("U"))
            v = QStringLiteral("UV");
        } else {
          Currency n = Importe(r, campo);
          if (Uno(campo, {"PorcentajeIndividual", "PorcentajePatrimonio", "PorcentajeParticipacion"})) {
            n = participacion > Currency() ? Centimos(participacion * parte) : Centimos(parte * 100);
            const Currency usufructuario = Importe(r, "PorcentajeUsufructuario");
            if (campo == QLatin1String("PorcentajeIndividual") && clase->codigo == QLatin1String("F7") &&
                origen == O::Inmobiliario)
              n = usufructuario;
            if (campo != QLatin1String("PorcentajeIndividual") && clase->codigo == QLatin1String("F0") &&
                usufructuario > Currency())
              n = Centimos(usufructuario * parte);
          }
          if (it.CasillaAux == 0) n = valor;
          else if (clase->codigo == QLatin1String("F22") && participacion > Currency() && it.Ancho > 1)
            n = Centimos(n * participacion.ADouble() / 100);
          cero = n.EsCero();
          v = Uno(campo, {"NumeroTitulos", "SituacionClave1"}) ? TextoNumeroPlano100(n) : TextoImporte100(n);
        }
        v = Cortar(v, it.Ancho, texto);
        if (fila < filas) {
          if (!v.trimmed().isEmpty()) {
            const int l = it.Linea + fila;
            if (l >= 1 && l <= kLineasDetalle) Poner(lineas[l], it.InicioDetalle, v);
          }
        } else if (!texto && it.TipoValor != QLatin1String("D") && it.Ancho > 1 && cero) {
          buffer.clear();
        } else {
          if (texto && v.size() > 50) v.chop(1);
          Poner(buffer, it.InicioDetalle, v);
        }
      }
      if (fila >= filas && buffer.trimmed().size() > 1) {
        ++continuacion;
        if (continuacion >= b.capacidad) {
          // From the capacity on the last line sums the values of every asset since.
          total += valor;
          Poner(buffer, ultimoItem.InicioDetalle,
                Cortar(TextoImporte100(total), ultimoItem.Ancho, false).leftJustified(std::max<int>(0, ultimoItem.Ancho), u' '));
          continuacion = b.capacidad;
        }
        b.lineas[continuacion] = buffer;
        b.almacenadas = continuacion;
      }
      ++fila;
    }
  }
}

std::vector<std::vector<QString>> PaginarLineas(const BloquesPagina& bloques) {
  std::vector<std::vector<QString>> paginas(kPaginasContinuacion + 1,
                                            std::vector<QString>(kLineasPaginaContinuacion + 1));
  int usadas = 1;
  for (int k = 1; k <= bloques.bloques && k < int(bloques.bloque.size()); ++k) {
    const BloquesPagina::Bloque& b = bloques.bloque[k];
    int linea = b.primeraLinea, pagina = 1;
    for (int i = 1; i <= b.almacenadas && i < int(b.lineas.size()); ++i) {
      if (b.lineas[i].trimmed().isEmpty() || b.lineas[i].trimmed() == QLatin1String("*")) continue;
      if (linea >= b.primeraLinea + b.filasPagina) {
        linea = b.primeraLinea;
        ++pagina;
      }
      if (pagina <= kPaginasContinuacion && linea >= 1 && linea <= kLineasPaginaContinuacion)
        paginas[pagina][linea] = b.lineas[i];
      ++linea;
    }
    usadas = std::max(usadas, std::min(pagina, kPaginasContinuacion));
  }
  paginas.resize(usadas + 1);
  return paginas;
}

int PaginasContinuacion(const BloquesPagina& bloques) {
  int m = 0;
  for (int k = 1; k <= bloques.bloques && k < int(bloques.bloque.size()); ++k) {
    const BloquesPagina::Bloque& b = bloques.bloque[k];
    if (b.almacenadas < 1 || b.filasPagina < 1) continue;
    m = std::max(m, (b.almacenadas + b.filasPagina - 1) / b.filasPagina);
  }
  return m;
}

}  // namespace vex
