// The result grid a button names, found on its form or told missing.
#pragma once

class QWidget;
class TdbButton;
class TdbStringGridEx;
class TFormOwner;

// The grid a button's dbResultControl names on its form. When the form has none, the user is
// told which grid is missing (the box owned by messageOwner) and the result is nullptr.
TdbStringGridEx *ResultGrid(QWidget *messageOwner, const TdbButton &button,
                            const TFormOwner &owner);
