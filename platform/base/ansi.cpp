#include "platform/base/ansi.h"

namespace vex {

namespace {
// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

int CodigoAnsi(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kAlto[i] == u) return 0x80 + i;
  return -1;
}

QByteArray AAnsi(const QString& texto) {
  // One byte per character, written in place: whole declaration files go through here.
  QByteArray r(texto.size(), Qt::Uninitialized);
  char* d = r.data();
  for (QChar c : texto) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      *d++ = char(u);
      continue;
    }
    const int b = CodigoAnsi(c);
    *d++ = b < 0 ? '?' : char(b);
  }
  return r;
}

QString DesdeAnsi(const QByteArray& bytes) {
  QString r;
  r.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    r.append(b >= 0x80 && b < 0xA0 ? QChar(kAlto[b - 0x80]) : QChar(b));
  }
  return r;
}

}  // namespace vex
