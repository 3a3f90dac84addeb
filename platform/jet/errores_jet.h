/*
 * Names the engine's error numbers, so that callers can compare against them, and declares the two
 * calls that turn a number into a message or into an Error. The names are compile-time constants,
 * fit for case labels, and are grouped by the kind of trouble they report. The template table
 * behind TextoErrorJet repeats the same numbers as literals, so a constant added or changed here
 * needs the matching change there.
 */
#pragma once
// The database engine's error numbers that the program tests, and their texts.
#include <QString>

#include "platform/base/error.h"

namespace vex::jet {

namespace err {
// Locks (the class that the error report offers to retry).
inline constexpr int Reservado = 3000;
inline constexpr int BaseBloqueada = 3006;
inline constexpr int TablaEnUsoExclusivo = 3008;
inline constexpr int NoSePudoBloquearTabla = 3009;
inline constexpr int FicheroEnUso = 3045;
inline constexpr int NoSePudoGuardar = 3186;
inline constexpr int NoSePudoLeer = 3187;
// Its text blames another session on the same computer, whereas 3186, 3187 and 3260 blame another
// user.
inline constexpr int BloqueadoEnEstaSesion = 3188;
inline constexpr int TablaBloqueada = 3189;
inline constexpr int CambioSimultaneo = 3197;
inline constexpr int NoSePudoActualizar = 3260;
inline constexpr int TablaBloqueadaExclusiva = 3261;
inline constexpr int TablaEnUso = 3262;
inline constexpr int AbiertaEnExclusiva = 3356;
// A damaged database.
inline constexpr int BaseDefectuosa = 3049;
// The text of this number gives another user's exclusive opening or a missing permission as the
// cause, so the number alone does not prove damage.
inline constexpr int NoSePuedeAbrir = 3051;
inline constexpr int FormatoNoReconocido = 3343;
// Others.
inline constexpr int ArgumentoNoValido = 3001;
inline constexpr int TablaYaExiste = 3010;
inline constexpr int ObjetoYaExiste = 3012;
inline constexpr int NoEsUnIndice = 3015;
inline constexpr int CampoNoEncontrado = 3018;
inline constexpr int SinIndiceActivo = 3019;
inline constexpr int SinAddNewNiEdit = 3020;
inline constexpr int SinRegistroActivo = 3021;
inline constexpr int ValoresDuplicados = 3022;
inline constexpr int FicheroNoEncontrado = 3024;
inline constexpr int SoloLectura = 3027;
inline constexpr int ContrasenaNoValida = 3031;
inline constexpr int SinTransaccion = 3034;
inline constexpr int ErrorDeDisco = 3043;
inline constexpr int RutaNoValida = 3044;
inline constexpr int IndiceConNulo = 3058;
// Pass the expected number of parameters as the first argument; the template has a mark for it.
inline constexpr int PocosParametros = 3061;
inline constexpr int ConsultaDeSeleccion = 3065;
inline constexpr int NombreNoReconocido = 3070;
inline constexpr int ErrorDeSintaxis = 3075;
inline constexpr int TablaNoEncontrada = 3078;
inline constexpr int FuncionNoDefinida = 3085;
inline constexpr int MarcadorNoValido = 3159;
inline constexpr int CampoDemasiadoPequeno = 3163;
inline constexpr int CampoNoActualizable = 3164;
inline constexpr int RegistroEliminado = 3167;
inline constexpr int CampoDefinidoDosVeces = 3191;
inline constexpr int BaseYaExiste = 3204;
inline constexpr int OperacionNoValida = 3219;
inline constexpr int OperacionNoAdmitida = 3251;
inline constexpr int ElementoNoEncontrado = 3265;
inline constexpr int CampoIndexado = 3280;
inline constexpr int ClavePrincipalYaExiste = 3283;
inline constexpr int IndiceYaExiste = 3284;
inline constexpr int CampoRequerido = 3314;
inline constexpr int LongitudCero = 3315;
inline constexpr int ConversionDeTipo = 3421;
inline constexpr int DesbordamientoNumerico = 3349;
inline constexpr int ObjetoNoValido = 3420;
inline constexpr int TiposEnCriterios = 3464;
// The one constant here that lies outside the 3000 range, so a range test on the number would miss
// it.
inline constexpr int UsoNoValidoDeNull = 94;
}  // namespace err

// The engine's text of the number, its "|" marks replaced by the arguments in order.
QString TextoErrorJet(int numero, const QString& a = {}, const QString& b = {});
// Takes the same arguments as TextoErrorJet and keeps the number beside the finished text, so that
// a handler can still compare it with the constants above.
Error ErrorJet(int numero, const QString& a = {}, const QString& b = {});

}  // namespace vex::jet
