// Mappings between the component's host constants (numbered from 1 within a
// group) and the kit's enumerations (the codes the file formats store).
//
// Each group is built lazily on the first call of any of its functions and
// then only read. Nothing here reports: a host value outside its group maps to
// the group's miss value (32767 for colours, 0 otherwise), and a kit value the
// group does not know maps back to 0, which is no host value of any group.
#pragma once

#include "libxl/enums.h"

class LibXLConstants {
public:
    LibXLConstants() = delete;

    static void buildColorLookup();
    static bool isValidColor(int zuvanValue);
    static libxl::Color getColorConstant(int zuvanValue);
    static int getZuvanColorConstant(libxl::Color kitValue);

    static void buildNumFormatLookup();
    static bool isValidNumFormat(int zuvanValue);
    static int getNumFormatConstant(int zuvanValue);
    static int getZuvanNumFormatConstant(int kitValue);

    static void buildAlignHLookup();
    static bool isValidAlignH(int zuvanValue);
    static libxl::AlignH getAlignHConstant(int zuvanValue);
    static int getZuvanAlignHConstant(libxl::AlignH kitValue);

    static void buildAlignVLookup();
    static bool isValidAlignV(int zuvanValue);
    static libxl::AlignV getAlignVConstant(int zuvanValue);
    static int getZuvanAlignVConstant(libxl::AlignV kitValue);

    static void buildBorderStyleLookup();
    static bool isValidBorder(int zuvanValue);
    static libxl::BorderStyle getBorderStyleConstant(int zuvanValue);
    static int getZuvanBorderStyleConstant(libxl::BorderStyle kitValue);

    static void buildBorderDiagonalLookup();
    static bool isValidBorderDiagonal(int zuvanValue);
    static libxl::BorderDiagonal getBorderDiagonalConstant(int zuvanValue);
    static int getZuvanBorderDiagonalConstant(libxl::BorderDiagonal kitValue);

    static void buildFillPatternLookup();
    static bool isValidFillPattern(int zuvanValue);
    static libxl::FillPattern getFillPatternConstant(int zuvanValue);
    static int getZuvanFillPatternConstant(libxl::FillPattern kitValue);

    static void buildScriptLookup();
    static bool isValidScript(int zuvanValue);
    static libxl::Script getScriptConstant(int zuvanValue);
    static int getZuvanScriptConstant(libxl::Script kitValue);

    static void buildUnderlineLookup();
    static bool isValidUnderline(int zuvanValue);
    static libxl::Underline getUnderlineConstant(int zuvanValue);
    static int getZuvanUnderlineConstant(libxl::Underline kitValue);

    static void buildPaperLookup();
    static bool isValidPaper(int zuvanValue);
    static libxl::Paper getPaperConstant(int zuvanValue);
    static int getZuvanPaperConstant(libxl::Paper kitValue);
};
