#include "toolkit/fonts.h"

#include <QFontMetrics>

#include <cmath>

namespace toolkit {

namespace {

const QString SongTi = QStringLiteral("宋体");
const QString LiShu = QStringLiteral("隶书");

bool isChineseFamily(const QString &name) {
    return name == SongTi || name == LiShu;
}

} // namespace

void installFontSubstitutes() {
    // Native names first, so that a machine that has the original fonts uses
    // them. Of the Song faces here, Noto Serif CJK draws Latin letters and
    // digits that cannot be mistaken for each other (l and 1, O and 0, as in
    // "mol/L"); AR PL UMing does not, and only stands in where it is missing.
    QFont::insertSubstitutions(SongTi, {QStringLiteral("SimSun"), QStringLiteral("Songti SC"),
                                        QStringLiteral("Noto Serif CJK SC"),
                                        QStringLiteral("AR PL UMing CN"),
                                        QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(LiShu,
                               {QStringLiteral("LiSu"), QStringLiteral("STLiti"),
                                QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("DejaVu Sans"),
                                QStringLiteral("WenQuanYi Micro Hei")});
}

QFont makeFont(const FontSpec &wanted) {
    const QString family =
        wanted.charset == GB2312Charset && !isChineseFamily(wanted.name) ? SongTi : wanted.name;
    QFont font(family);
    if (wanted.height < 0) {
        font.setPixelSize(-wanted.height);
    } else if (wanted.height > 0 && isChineseFamily(family)) {
        // The Chinese faces the layouts were drawn with have no internal
        // leading: their character cell is the character itself. The faces
        // that stand in for them add a leading of their own, which would
        // shrink the characters by a third.
        font.setPixelSize(wanted.height);
    } else if (wanted.height > 0) {
        // The cell height includes the internal leading: scale the character
        // height until the font's full height matches.
        font.setPixelSize(wanted.height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(
                std::max(1, int(std::lround(double(wanted.height) * wanted.height / cell))));
    }
    return font;
}

} // namespace toolkit
