#pragma once
// storagedemo's query pages, answered from the offline demo data:
//
//   page-lend, page-return, page-pledge, page-cancel   the lend, lend-return,
//                                                      pledge and pledge-cancel
//                                                      page after "查询"
//
// each with a scene appended: "-empty" an empty answer and its box,
// "-delete" the question of a row's "删除", "-reset" the page after
// conditions were typed, queried and reset, "-modify" a row's "修改" form
// over the page (pictures of these four: the whole screen but "-reset").

class QString;

// Opens the page of `view` and schedules the scene and the picture; false
// when the view is not one of the pages'.
bool ShowPagesDemo(const QString& view, const QString& shot);
