#pragma once
// storagedemo's application-form views: the lend, pledge and pledge-cancel
// form in each business and operation, with or without a flow row of the
// offline demo data, a day count refused, and a refused application.

class QString;

// Opens the form of `view` and schedules the picture; false when the view
// is not one of the form's.
bool ShowFormDemo(const QString& view, const QString& shot);
