#pragma once
// The coded attributes of a wreck or obstruction, as the wrecks table of
// the chart database stores them, in the English words of the details list.
// Eight lists are IHO S-57 attribute value lists (CATWRK, CATOBS, STATUS,
// TECSOU, QUASOU, WATLEV, VERDAT, NATSUR), three of them extended by codes
// from 501 up; the position methods are the survey's own list, the magnetic
// anomalies codes 501 to 504, and the flags ISO 3166-1 alpha-2 codes.
//
// Each function decodes exactly one code; any other value, zero and negative
// numbers included, gives the function's fallback text.
#include <QString>
#include <cstdint>

namespace WrecksModule {

QString WreckCategoryText(int32_t code);       // CATWRK; "Un categorised"
QString ObstructionCategoryText(int32_t code); // CATOBS + 501..509; "Uncategorised"
QString WreckStatusText(int32_t code);         // STATUS (but 10) + 501..510; "Not classified"
QString PositionMethodText(int32_t code);      // 1..26; "Not Specified"
QString DepthMethodText(int16_t code);         // TECSOU; empty
QString DepthQualityText(int16_t code);        // QUASOU; empty
QString WaterLevelEffectText(int16_t code);    // WATLEV; empty
QString VerticalDatumText(int16_t code);       // VERDAT + 501; empty
QString BottomTextureText(int16_t code);       // NATSUR; empty
QString MagneticAnomalyText(int16_t code);     // 501..504; "No Data"
// The country of a two-letter code, compared exactly (case, no trimming);
// "unknown" for any other text.
QString FlagText(const QString& code);

}  // namespace WrecksModule
