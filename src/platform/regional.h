#pragma once
// What the regional settings say about short dates: the separator, today
// written in the short form, a text read back as a date, and the abbreviated
// weekday names. The desktop's settings come from QLocale::system().
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace Platform {

class RegionalDates {
public:
    virtual ~RegionalDates() = default;
    virtual QString dateSeparator() const = 0;
    virtual QString shortDateText(const QDate& date) const = 0;
    // A text of three numbers read as a date in the regional order of day
    // and month; a four-digit number is the year wherever it stands.
    virtual std::optional<QDate> readDate(const QString& text) const = 0;
    virtual QString abbreviatedDayName(const QDate& date) const = 0;
};

class LocaleRegionalDates : public RegionalDates {
public:
    explicit LocaleRegionalDates(QLocale locale) : locale_(std::move(locale)) {}
    QString dateSeparator() const override;
    QString shortDateText(const QDate& date) const override;
    std::optional<QDate> readDate(const QString& text) const override;
    QString abbreviatedDayName(const QDate& date) const override;

private:
    QLocale locale_;
};

// The regional settings of the desktop.
const RegionalDates& SystemRegionalDates();

}  // namespace Platform
