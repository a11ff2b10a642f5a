#include "numbers/extended.h"

#include "numbers/errors.h"

#include <mpfr.h>

#if DIHENG_MPFR_ON_FIRST_USE
#include <QLibrary>
#include <QString>

#include <atomic>
#include <stdexcept>
#endif

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

// GCC offers no FENV_ACCESS and folds constant expressions without raising the
// status flags, so the flags cannot be trusted to report an error. Each
// operation instead judges its operands and its result; these functions stay
// out of line so that the judgement always runs on the values actually met.

namespace numbers {

namespace {

#if DIHENG_MPFR_ON_FIRST_USE
// Where long double is the extended format, MPFR serves only the decimal
// logarithm, which formatting asks for near a power of ten and seldom
// otherwise: the library (with GMP) is loaded the first time a logarithm
// needs it, so that a start of the window does not map, relocate and search
// it. DIHENG_MPFR_LIBRARY is its file name, as the build found it.
struct MpfrFunctions {
    decltype(&mpfr_get_emin) get_emin;
    decltype(&mpfr_get_emax) get_emax;
    decltype(&mpfr_set_emin) set_emin;
    decltype(&mpfr_set_emax) set_emax;
    decltype(&mpfr_subnormalize) subnormalize;
    decltype(&mpfr_log10) log10;
    decltype(&mpfr_set_ld) set_ld;
    decltype(&mpfr_get_ld) get_ld;
    decltype(&mpfr_free_cache2) free_cache2;
};

std::atomic<const MpfrFunctions *> s_mpfrLoaded{nullptr};

template <typename Function> void resolve(QLibrary &library, Function &function, const char *name) {
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw std::runtime_error("MPFR cannot be loaded: " + library.errorString().toStdString());
}

const MpfrFunctions &mpfrFunctions() {
    static const MpfrFunctions functions = [] {
        QLibrary library(QStringLiteral(DIHENG_MPFR_LIBRARY));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        MpfrFunctions loaded{};
        resolve(library, loaded.get_emin, "mpfr_get_emin");
        resolve(library, loaded.get_emax, "mpfr_get_emax");
        resolve(library, loaded.set_emin, "mpfr_set_emin");
        resolve(library, loaded.set_emax, "mpfr_set_emax");
        resolve(library, loaded.subnormalize, "mpfr_subnormalize");
        resolve(library, loaded.log10, "mpfr_log10");
        resolve(library, loaded.set_ld, "mpfr_set_ld");
        resolve(library, loaded.get_ld, "mpfr_get_ld");
        resolve(library, loaded.free_cache2, "mpfr_free_cache2");
        return loaded;
    }();
    s_mpfrLoaded.store(&functions, std::memory_order_release);
    return functions;
}

#define DIHENG_MPFR(name) mpfrFunctions().name
#else
#define DIHENG_MPFR(name) mpfr_##name
#endif

constexpr mpfr_prec_t ExtendedBits = 64;

// The 80-bit format in MPFR's terms, where a value is 0.1xxx × 2^e: the
// largest finite value is just below 2^16384, the smallest denormal is
// 2^-16445 = 0.1 × 2^-16444. mpfr_subnormalize() then gives a result with
// exponent e the e + 16444 bits that a denormal of the format has.
constexpr mpfr_exp_t ExtendedEmin = -16444;
constexpr mpfr_exp_t ExtendedEmax = 16384;

// Sets the exponent range of the format for one operation and puts back
// whatever the process had, so that no other user of MPFR is disturbed.
class ExtendedRange {
  public:
    ExtendedRange() : m_emin(DIHENG_MPFR(get_emin)()), m_emax(DIHENG_MPFR(get_emax)()) {
        DIHENG_MPFR(set_emin)(ExtendedEmin);
        DIHENG_MPFR(set_emax)(ExtendedEmax);
    }
    ~ExtendedRange() {
        DIHENG_MPFR(set_emin)(m_emin);
        DIHENG_MPFR(set_emax)(m_emax);
    }
    ExtendedRange(const ExtendedRange &) = delete;
    ExtendedRange &operator=(const ExtendedRange &) = delete;

  private:
    mpfr_exp_t m_emin;
    mpfr_exp_t m_emax;
};

// An MPFR number of 64 bits, kept in one limb on the stack.
class Scratch {
  public:
    Scratch() {
        mpfr_custom_init(&m_limb, ExtendedBits);
        mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, ExtendedBits, &m_limb);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    mpfr_ptr get() { return m_value; }
    mpfr_srcptr get() const { return m_value; }

    // Rounds the result of an operation, whose ternary value is `inexact`,
    // onto the denormals where it is that small; the exponent range has
    // already decided overflow and underflow.
    void finish(int inexact) { DIHENG_MPFR(subnormalize)(m_value, inexact, MPFR_RNDN); }

  protected:
    static_assert(sizeof(mp_limb_t) * 8 == ExtendedBits, "one limb holds the 64-bit significand");
    mp_limb_t m_limb = 0;
    mpfr_t m_value;
};

// The decimal logarithm correctly rounded to extended, in both builds.
// FormatSignificant takes its digit count from the logarithm stored as a
// double and rounded at the half-integers, so the count changes exactly where
// the stored logarithm reaches an integer: values at and next to a power of
// ten (0.1, 100, 99.99999999999999) are decided by its last bits. The C
// libraries' log10l are not correctly rounded and differ from one platform
// to the next (x87 on x86, quadruple precision on AArch64, double with MSVC),
// so only a correctly rounded logarithm gives every computer the same count.
// Against glibc's x87 log10l, over the values the exact-reference suite
// draws, it changes the stored logarithm of about one value in 12,000 (in
// its last bit, away from an integer) and the digit count of none.
void log10Extended(Scratch &result, mpfr_srcptr value) {
    const ExtendedRange range;
    result.finish(DIHENG_MPFR(log10)(result.get(), value, MPFR_RNDN));
}

// A C-notation text of a literal: C++ digit separators removed.
std::string withoutSeparators(const char *literal) {
    std::string text;
    for (const char *p = literal; *p; ++p) {
        if (*p != '\'')
            text.push_back(*p);
    }
    return text;
}

} // namespace

void releaseThreadCaches() {
#if DIHENG_MPFR_ON_FIRST_USE
    // Nothing to free where MPFR was never needed.
    if (const MpfrFunctions *mpfr = s_mpfrLoaded.load(std::memory_order_acquire))
        mpfr->free_cache2(MPFR_FREE_LOCAL_CACHE);
#else
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
#endif
}

#if DIHENG_EMULATED_EXTENDED

static_assert(MPFR_NAN_KIND == 0 && MPFR_INF_KIND == 1 && MPFR_ZERO_KIND == 2 &&
                  MPFR_REGULAR_KIND == 3,
              "Extended keeps MPFR's kinds");

// Moves values between Extended and MPFR numbers.
class ExtendedAccess : public Scratch {
  public:
    ExtendedAccess() = default;
    explicit ExtendedAccess(Extended value) {
        m_limb = value.m_significand;
        mpfr_custom_init_set(m_value, value.m_kind, value.m_exponent, ExtendedBits, &m_limb);
    }

    Extended value() const {
        Extended result;
        result.m_kind = mpfr_custom_get_kind(m_value);
        if (mpfr_regular_p(m_value)) {
            result.m_exponent = static_cast<std::int32_t>(mpfr_custom_get_exp(m_value));
            result.m_significand = m_limb;
        }
        return result;
    }
};

namespace {

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Extended apply(Operation operation, Extended a, Extended b) {
    const ExtendedRange range;
    const ExtendedAccess x(a);
    const ExtendedAccess y(b);
    ExtendedAccess result;
    result.finish(operation(result.get(), x.get(), y.get(), MPFR_RNDN));
    return result.value();
}

} // namespace

Extended::Extended(double value) {
    ExtendedAccess result;
    // Exact: a double has fewer bits and a smaller range.
    mpfr_set_d(result.get(), value, MPFR_RNDN);
    *this = result.value();
}

Extended::Extended(int value) {
    ExtendedAccess result;
    mpfr_set_si(result.get(), value, MPFR_RNDN);
    *this = result.value();
}

Extended Extended::operator-() const {
    Extended result = *this;
    if (result.m_kind != MPFR_NAN_KIND)
        result.m_kind = -result.m_kind;
    return result;
}

Extended &Extended::operator+=(Extended other) {
    return *this = *this + other;
}

Extended &Extended::operator-=(Extended other) {
    return *this = *this - other;
}

Extended &Extended::operator*=(Extended other) {
    return *this = *this * other;
}

Extended operator+(Extended a, Extended b) {
    return apply(mpfr_add, a, b);
}

Extended operator-(Extended a, Extended b) {
    return apply(mpfr_sub, a, b);
}

Extended operator*(Extended a, Extended b) {
    return apply(mpfr_mul, a, b);
}

Extended operator/(Extended a, Extended b) {
    return apply(mpfr_div, a, b);
}

bool operator==(Extended a, Extended b) {
    return mpfr_equal_p(ExtendedAccess(a).get(), ExtendedAccess(b).get()) != 0;
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    const ExtendedAccess x(a);
    const ExtendedAccess y(b);
    if (mpfr_unordered_p(x.get(), y.get()))
        return std::partial_ordering::unordered;
    if (mpfr_less_p(x.get(), y.get()))
        return std::partial_ordering::less;
    if (mpfr_greater_p(x.get(), y.get()))
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

bool isNaN(Extended value) {
    return mpfr_nan_p(ExtendedAccess(value).get()) != 0;
}

bool isInfinite(Extended value) {
    return mpfr_inf_p(ExtendedAccess(value).get()) != 0;
}

bool hasSignBit(Extended value) {
    return mpfr_signbit(ExtendedAccess(value).get()) != 0;
}

Extended absolute(Extended value) {
    return hasSignBit(value) ? -value : value;
}

double storeDouble(Extended value) {
    if (isNaN(value))
        throw InvalidOpError();
    // Rounds to nearest, onto the double denormals where needed, so a value a
    // little above DBL_MAX that rounds down to it is still stored; only a
    // rounding to infinity overflows.
    const double stored = mpfr_get_d(ExtendedAccess(value).get(), MPFR_RNDN);
    if (std::isinf(stored))
        throw OverflowError();
    return stored;
}

Extended divide(Extended a, Extended b) {
    if (isNaN(a) || isNaN(b))
        throw InvalidOpError();
    if (b == 0) {
        if (a == 0)
            throw InvalidOpError();
        throw ZeroDivideError();
    }
    const Extended quotient = a / b;
    if (isNaN(quotient))
        throw InvalidOpError();
    if (isInfinite(quotient) && !isInfinite(a))
        throw OverflowError();
    return quotient;
}

Extended log10x(Extended value) {
    if (isNaN(value) || value < 0)
        throw InvalidOpError();
    if (value == 0)
        throw ZeroDivideError();
    ExtendedAccess result;
    log10Extended(result, ExtendedAccess(value).get());
    return result.value();
}

std::int64_t roundHalfEven(Extended value) {
    if (isNaN(value))
        throw InvalidOpError();
    const ExtendedAccess x(value);
    ExtendedAccess whole;
    // Ties to even; every integer of the range needs at most 64 bits.
    mpfr_rint(whole.get(), x.get(), MPFR_RNDN);
    // As with an integer store on the x87: a result without an int64 is invalid.
    if (!mpfr_fits_intmax_p(whole.get(), MPFR_RNDN))
        throw InvalidOpError();
    return static_cast<std::int64_t>(mpfr_get_sj(whole.get(), MPFR_RNDN));
}

Extended nearestExtended(const std::string &text) {
    const ExtendedRange range;
    ExtendedAccess result;
    // Base 0 reads the decimal form and the "0x" form with its "p" exponent.
    result.finish(mpfr_strtofr(result.get(), text.c_str(), nullptr, 0, MPFR_RNDN));
    return result.value();
}

DecimalDigits decimalDigits(Extended value, int count) {
    const ExtendedAccess x(absolute(value));
    mpfr_exp_t exponent = 0;
    char *digits =
        mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(count), x.get(), MPFR_RNDN);
    DecimalDigits result{digits, static_cast<int>(exponent) - 1};
    mpfr_free_str(digits);
    return result;
}

Extended fromLongDouble(long double value) {
    const ExtendedRange range;
    ExtendedAccess result;
    result.finish(mpfr_set_ld(result.get(), value, MPFR_RNDN));
    return result.value();
}

long double toLongDouble(Extended value) {
    return mpfr_get_ld(ExtendedAccess(value).get(), MPFR_RNDN);
}

#else

#ifndef _WIN32
namespace {

// A C locale for strtold, created once: the process locale is whatever the
// environment gave Qt, and the texts here are always in C notation.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace
#endif

double storeDouble(Extended value) {
    if (std::isnan(value))
        throw InvalidOpError();
    // The cast rounds to nearest, so a value a little above DBL_MAX that
    // rounds down to it is still stored; only a rounding to infinity overflows.
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw OverflowError();
    return stored;
}

Extended divide(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b))
        throw InvalidOpError();
    if (b == 0) {
        if (a == 0)
            throw InvalidOpError();
        throw ZeroDivideError();
    }
    const Extended quotient = a / b;
    if (std::isnan(quotient))
        throw InvalidOpError();
    if (std::isinf(quotient) && std::isfinite(a))
        throw OverflowError();
    return quotient;
}

Extended log10x(Extended value) {
    if (std::isnan(value) || value < 0)
        throw InvalidOpError();
    if (value == 0)
        throw ZeroDivideError();
    Scratch x;
    DIHENG_MPFR(set_ld)(x.get(), value, MPFR_RNDN);
    Scratch result;
    log10Extended(result, x.get());
    // Exact: the result has 64 bits and lies well inside the range.
    return DIHENG_MPFR(get_ld)(result.get(), MPFR_RNDN);
}

std::int64_t roundHalfEven(Extended value) {
    if (std::isnan(value))
        throw InvalidOpError();
    // value - floor(value) is exact in extended precision, so a tie is
    // recognised as a tie and not produced by a rounding of its own.
    Extended whole = floorl(value);
    const Extended fraction = value - whole;
    if (fraction > 0.5L || (fraction == 0.5L && fmodl(whole, 2.0L) != 0))
        whole += 1;
    // As with an integer store on the x87: a result without an int64 is invalid.
    constexpr Extended limit = 9223372036854775808.0L;
    if (!(whole >= -limit && whole < limit))
        throw InvalidOpError();
    return static_cast<std::int64_t>(whole);
}

bool isNaN(Extended value) {
    return std::isnan(value);
}

bool isInfinite(Extended value) {
    return std::isinf(value);
}

bool hasSignBit(Extended value) {
    return std::signbit(value);
}

Extended absolute(Extended value) {
    return std::fabs(value);
}

Extended nearestExtended(const std::string &text) {
    // strtold rounds correctly, onto the denormals too, and gives an
    // infinity beyond the range.
#ifdef _WIN32
    // MinGW's own strtold (the C runtime has none for the 80-bit format).
    // Windows has no strtold_l, and needs none: Qt sets the process locale
    // only on Unix, so the C runtime's stays "C".
    return std::strtold(text.c_str(), nullptr);
#else
    return strtold_l(text.c_str(), nullptr, cLocale());
#endif
}

DecimalDigits decimalDigits(Extended value, int count) {
    // Only the digits and the exponent are read back, so whatever decimal
    // point the conversion writes does not matter.
    char buffer[64];
    // Both conversions are exact and round ties to even; the one of a
    // double is many times faster, and most values here are doubles.
    const double narrow = static_cast<double>(value);
    const auto written = std::isfinite(value) && static_cast<Extended>(narrow) == value
                             ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(narrow),
                                             std::chars_format::scientific, count - 1)
                             : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                             std::chars_format::scientific, count - 1);
    DecimalDigits result;
    const char *p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            result.digits.push_back(*p);
    }
    bool negativeExponent = false;
    if (p != written.ptr)
        ++p;
    if (p != written.ptr && (*p == '+' || *p == '-'))
        negativeExponent = *p++ == '-';
    for (; p != written.ptr; ++p)
        result.exponent = result.exponent * 10 + (*p - '0');
    if (negativeExponent)
        result.exponent = -result.exponent;
    return result;
}

Extended fromLongDouble(long double value) {
    return value;
}

long double toLongDouble(Extended value) {
    return value;
}

#endif

inline namespace literals {

Extended operator""_ext(const char *literal) {
    const Extended value = nearestExtended(withoutSeparators(literal));
    if (isInfinite(value))
        throw OverflowError();
    return value;
}

} // namespace literals

} // namespace numbers
