/*
 * Turns an error number of the database engine, with up to two details, into a Spanish message,
 * and can pack number and message into an Error. The number selects a template from a fixed table,
 * and the details, such as a table or field name, take the place of the "|" marks in it. A number
 * with no template falls back on the program's general description, so a caller gets an answer for
 * unlisted numbers too. Nothing here keeps state, and the finished Error is handed back for the
 * caller to throw.
 */
#include "platform/jet/errores_jet.h"

namespace vex::jet {

namespace {
// The result points to a string literal, so it stays valid for the whole run and must not be
// freed. The labels are plain numbers, not the names of the err namespace: a new constant there
// has no text of its own until a case is added here.
const char* Plantilla(int numero) {
  switch (numero) {
    case 94: return "Uso no válido de Null";
    // Without a detail the mark is replaced by nothing and the parentheses stay, as "Error
    // reservado ()".
    case 3000: return "Error reservado (|); no hay ningún mensaje para este error.";
    case 3001: return "Argumento no válido.";
    case 3006: return "La base de datos '|' está bloqueada en modo exclusivo.";
    case 3008: return "La tabla '|' ya está abierta en modo exclusivo por otro usuario.";
    case 3009: return "No se pudo bloquear la tabla '|'; actualmente está en uso.";
    case 3010: return "La tabla '|' ya existe.";
    case 3012: return "El objeto '|' ya existe.";
    case 3015: return "'|' no es un índice de esta tabla.";
    case 3018: return "No se encontró el campo '|'.";
    case 3019: return "Operación no válida sin un índice activo.";
    case 3020: return "Update o CancelUpdate sin AddNew o Edit.";
    case 3021: return "No hay registro activo.";
    case 3022:
      // Adjacent literals are joined with nothing between them, so each piece that continues on
      // the next line ends with its own space.
      return "Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
             "valores duplicados en el índice, clave principal o relación. Cambie los datos en el "
             "campo o los campos que contienen datos duplicados, quite el índice o vuelva a "
             "definirlo para permitir entradas duplicadas e inténtelo de nuevo.";
    case 3024: return "No se encontró el archivo '|'.";
    case 3027: return "No se puede actualizar. La base de datos o el objeto es de sólo lectura.";
    case 3031: return "No es una contraseña válida.";
    case 3034: return "Ha intentado confirmar o deshacer una transacción sin iniciar antes una transacción.";
    case 3043: return "Error de disco o de red.";
    case 3044:
      return "'|' no es una ruta de acceso válida. Asegúrese de que el nombre de la ruta de acceso "
             "se ha escrito correctamente y de que está conectado al servidor donde se encuentra "
             "el archivo.";
    case 3045: return "No se pudo usar '|'; el archivo ya está en uso.";
    case 3049:
      return "No se puede abrir la base de datos '|'. Es posible que no sea una base de datos que "
             "su aplicación reconozca o que el archivo esté dañado.";
    case 3051:
      return "El motor de base de datos no puede abrir el archivo '|'. Ya está abierto en modo "
             "exclusivo por otro usuario o necesita permiso para ver sus datos.";
    case 3058: return "El índice o la clave principal no puede contener un valor nulo.";
    // The mark stands for a count here, not a name: with "2" as the first argument the text ends
    // in "Se esperaba 2."
    case 3061: return "Pocos parámetros. Se esperaba |.";
    case 3065: return "No se puede ejecutar una consulta de selección.";
    case 3070: return "El motor de base de datos no reconoce '|' como un nombre de campo o una expresión válida.";
    case 3075: return "Error de sintaxis en la expresión de consulta '|'.";
    case 3078:
      return "El motor de base de datos no puede encontrar la tabla o consulta de entrada '|'. "
             "Asegúrese de que existe y de que su nombre está escrito correctamente.";
    case 3085: return "Función '|' no definida en la expresión.";
    case 3129: return "Instrucción SQL no válida; se esperaba 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' o 'UPDATE'.";
    case 3142: return "Se encontraron caracteres después del final de la instrucción SQL.";
    case 3159: return "No es un marcador válido.";
    case 3163:
      return "El campo es demasiado pequeño para aceptar la cantidad de datos que intentó "
             "agregar. Intente insertar o pegar menos datos.";
    case 3164: return "No se puede actualizar el campo.";
    case 3167: return "El registro se ha eliminado.";
    case 3186: return "No se pudo guardar; bloqueado actualmente por otro usuario.";
    case 3187: return "No se pudo leer; bloqueado actualmente por otro usuario.";
    case 3188: return "No se pudo actualizar; bloqueado actualmente por otra sesión en este equipo.";
    // Word for word the same text as 3261, so code that must tell the two apart has to test the
    // number and not the message.
    case 3189: return "La tabla '|' está bloqueada en modo exclusivo por otro usuario.";
    case 3191: return "No se puede definir el campo más de una vez.";
    case 3197:
      return "El motor de base de datos detuvo el proceso porque usted y otro usuario están "
             "intentando cambiar los mismos datos al mismo tiempo.";
    case 3204: return "La base de datos ya existe.";
    case 3219: return "Operación no válida.";
    case 3251: return "La operación no es compatible con este tipo de objeto.";
    case 3260: return "No se pudo actualizar; bloqueado actualmente por otro usuario.";
    case 3261: return "La tabla '|' está bloqueada en modo exclusivo por otro usuario.";
    case 3262: return "No se pudo bloquear la tabla '|'; actualmente está en uso por otro usuario.";
    case 3264: return "No hay campos definidos; no se puede anexar la TableDef o el índice.";
    case 3265: return "Elemento no encontrado en esta colección.";
    case 3280: return "No se puede eliminar un campo que forma parte de un índice o que es necesario para el sistema.";
    case 3283: return "Ya existe la clave principal.";
    case 3284: return "El índice ya existe.";
    case 3290: return "Error de sintaxis en la instrucción CREATE TABLE.";
    case 3292: return "Error de sintaxis en la definición del campo.";
    case 3293: return "Error de sintaxis en la instrucción ALTER TABLE.";
    case 3294: return "Error de sintaxis en la instrucción CREATE INDEX.";
    case 3295: return "Error de sintaxis en la instrucción DROP TABLE o DROP INDEX.";
    case 3314: return "El campo '|' no puede contener un valor nulo porque su propiedad Requerido está establecida como Verdadero.";
    case 3315: return "El campo '|' no puede ser una cadena de longitud cero.";
    case 3343: return "Formato de base de datos '|' no reconocido.";
    case 3349: return "Desbordamiento del campo numérico.";
    case 3356:
      return "Ha intentado abrir una base de datos que ya está abierta en modo exclusivo por otro "
             "usuario: '|'.";
    case 3376: return "La tabla '|' no existe.";
    case 3420: return "El objeto no es válido o ya no está definido.";
    case 3421: return "Error de conversión del tipo de datos.";
    case 3464: return "No coinciden los tipos de datos en la expresión de criterios.";
    // Null is the signal to TextoErrorJet that the number is not in this table; an empty string
    // would be shown as the message instead.
    default: return nullptr;
  }
}
}  // namespace

// Looks up the template first and fills it afterwards. The arguments count only when a template is
// found: for other numbers they are dropped and the general description is returned unchanged.
QString TextoErrorJet(int numero, const QString& a, const QString& b) {
  const char* p = Plantilla(numero);
  if (!p) return DescripcionError(numero);
  // The accented letters of the templates are read as UTF-8, so this source has to be compiled
  // with its literals in that encoding.
  QString t = QString::fromUtf8(p);
  // The loop goes over the addresses of the two arguments, so neither string is copied. An omitted
  // argument is an empty string and still uses up its mark.
  for (const QString* arg : {&a, &b}) {
    const int i = t.indexOf('|');
    // A template without a further mark ends the loop, so a surplus argument is ignored. Number
    // 3021 has no mark and comes back as it is, whatever was passed.
    if (i < 0) break;
    // Exactly one character is replaced, at the position found. A replacement of every "|" at once
    // would put the first argument into all the marks.
    t.replace(i, 1, *arg);
  }
  return t;
}

// Builds the error but does not throw it: callers write "throw ErrorJet(...)", as Suma does when
// its operands do not fit together.
Error ErrorJet(int numero, const QString& a, const QString& b) {
  return Error(numero, TextoErrorJet(numero, a, b), QStringLiteral("DAO"));
}

}  // namespace vex::jet
