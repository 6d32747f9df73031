#include "coach/coach_rules.h"

#include "backend/api_exception.h"
#include "data/text.h"

#include <algorithm>

namespace veltram {
namespace {

constexpr int codeLength = 10;

bool passes(const CoachLink& link, CoachRosterFilter filter, QDate today) {
    switch (filter) {
    case CoachRosterFilter::all:
        return true;
    case CoachRosterFilter::late:
        return link.late >= 1;
    case CoachRosterFilter::report:
        return needsCoachReport(link, today);
    }
    return false;
}

} // namespace

QString coachFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        const int status = api.statusCode();
        if (status == 401)
            return "Войдите в свой аккаунт ещё раз";
        if (status == 429)
            return "Слишком много запросов. Повторите через минуту";
        if (status == 413)
            return "Слишком много данных. Сократите запись и повторите";
        if (status < 500)
            return api.error();
        return "Кабинет временно недоступен. Попробуйте позже";
    } catch (const Error&) {
        return "Не удалось прочитать данные кабинета. Повторите попытку";
    }
}

bool coachOutcomeUnknown(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        const int status = api.statusCode();
        return status == 0 || status == 409 || status >= 500;
    } catch (const Error&) {
        return true;
    }
}

bool coachRoomDenied(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        const int status = api.statusCode();
        return status == 401 || status == 403 || status == 404;
    } catch (const Error&) {
        return false;
    }
}

QString normalizedCoachCode(const QString& typed) {
    QString code;
    for (const QChar c : typed) {
        if (!c.isSpace() && c != u'-')
            code += c;
    }
    return code.toUpper();
}

bool isCoachCode(const QString& code) {
    return code.size() == codeLength && std::ranges::all_of(code, [](QChar c) {
               return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
           });
}

bool needsCoachReport(const CoachLink& link, QDate today) {
    return !link.lastReport || *link.lastReport < today.addDays(-6);
}

QList<CoachLink> coachRosterEntries(const QList<CoachLink>& athletes, const QString& search,
                                    CoachRosterFilter filter, QDate today) {
    const QString query = trim(search).toLower();
    QList<CoachLink> shown;
    for (const CoachLink& link : athletes) {
        if (link.name.toLower().contains(query) && passes(link, filter, today))
            shown.append(link);
    }
    std::ranges::stable_sort(shown, [](const CoachLink& first, const CoachLink& second) {
        return first.updated > second.updated;
    });
    return shown;
}

qsizetype coachRosterCount(const QList<CoachLink>& athletes, CoachRosterFilter filter,
                           QDate today) {
    return std::ranges::count_if(
        athletes, [&](const CoachLink& link) { return passes(link, filter, today); });
}

} // namespace veltram
