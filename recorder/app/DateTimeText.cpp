/*
 * Derives one date-time pattern from the default locale and uses it both to write and to read
 * date-times. The locale's formats go through RewriteUnquoted, which widens short years and drops
 * the time zone. Reading tries the fullest patterns first and the bare time last, and local times
 * become seconds since the epoch.
 */
#include "app/DateTimeText.h"

#include <QDateTime>
#include <QLocale>

namespace orvane::recorder {

namespace {

// Rewrites the letters of a QLocale format outside its quoted parts.
template <typename Rewrite>
QString RewriteUnquoted(const QString& format, Rewrite rewrite) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == '\'') {
      // A doubled quote flips the state twice and so leaves it as it was.
      quoted = !quoted;
      result += c;
      ++i;
      continue;
    }
    // A run of equal letters is one field and is handed over whole: "yy" gives one call with run
    // 2.
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    result += quoted ? format.mid(i, run) : rewrite(c, run, format.mid(i, run));
    i += run;
  }
  return result;
}

// "M/d/yy" becomes "M/d/yyyy"; a "yyyy" is a run of 4 and stays.
QString FourDigitYears(const QString& dateFormat) {
  return RewriteUnquoted(dateFormat, [](QChar c, qsizetype run, const QString& same) {
    return c == 'y' && run == 2 ? QStringLiteral("yyyy") : same;
  });
}

// Dropping the "t" of "h:mm:ss AP t" leaves a blank at the end, which simplified() trims.
QString WithoutTimeZone(const QString& timeFormat) {
  return RewriteUnquoted(
             timeFormat,
             [](QChar c, qsizetype, const QString& same) { return c == 't' ? QString() : same; })
      .simplified();
}

std::chrono::sys_seconds ToSeconds(const QDateTime& local) {
  return std::chrono::sys_seconds(std::chrono::seconds(local.toSecsSinceEpoch()));
}

}  // namespace

QString DateTimeFormat() {
  const QLocale locale;
  return FourDigitYears(locale.dateFormat(QLocale::ShortFormat)) + ' ' +
         WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

std::string DateTimeText(std::chrono::sys_seconds when) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(when.time_since_epoch().count());
  return QLocale().toString(local, DateTimeFormat()).toStdString();
}

std::optional<std::chrono::sys_seconds> ParseDateTime(const std::string& text) {
  const QLocale locale;
  const QString typed = QString::fromStdString(text).simplified();
  if (typed.isEmpty()) return std::nullopt;
  const QString date = FourDigitYears(locale.dateFormat(QLocale::ShortFormat));
  const QString longTime = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  const QString shortTime = WithoutTimeZone(locale.timeFormat(QLocale::ShortFormat));
  for (const QString& format : {date + ' ' + longTime, date + ' ' + shortTime}) {
    const QDateTime read = locale.toDateTime(typed, format);
    if (read.isValid()) return ToSeconds(read);
  }
  // startOfDay() gives the first moment that exists, since a clock change can skip midnight.
  if (const QDate day = locale.toDate(typed, date); day.isValid()) {
    return ToSeconds(day.startOfDay());
  }
  for (const QString& format : {longTime, shortTime}) {
    const QTime time = locale.toTime(typed, format);
    if (time.isValid()) return ToSeconds(QDateTime(QDate(1970, 1, 1), time));
  }
  return std::nullopt;
}

}  // namespace orvane::recorder
