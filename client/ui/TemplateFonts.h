// Internal: the fonts that the printed HTML templates name. They name "宋体"
// (and "SimSun"), which a machine without those faces would replace by a
// Latin face without Chinese glyphs; the Noto CJK faces stand in. Once per
// process; GUI thread, before a template is rendered.
#pragma once

void AliasTemplateFonts();
