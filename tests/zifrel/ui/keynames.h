#pragma once

#include <QHash>
#include <QString>

// The objectName of the calculator's key with `caption` ("x^n" for the
// picture key of x to the power n); empty for no key.
inline QString keyName(const QString& caption)
{
    static const QHash<QString, QString> names{
        {"0", "BitBtn10"},         {"1", "BitBtn1"},           {"2", "BitBtn2"},
        {"3", "BitBtn3"},          {"4", "BitBtn4"},           {"5", "BitBtn5"},
        {"6", "BitBtn6"},          {"7", "BitBtn7"},           {"8", "BitBtn8"},
        {"9", "BitBtn9"},          {".", "BitBtn23"},          {"+", "BitBtn11"},
        {"-", "BitBtn12"},         {"/", "BitBtn14"},          {"*", "BitBtn15"},
        {"%", "BitBtn13"},         {"CE", "BitBtn16"},         {"x^n", "BitBtn17"},
        {"√", "BitBtn18"},         {"=", "BitBtn19"},          {"+/-", "BitBtn20"},
        {"Edit", "BitBtn22"},      {"1/x", "BitBtn24"},        {"M+", "BitBtn25"},
        {"M-", "BitBtn26"},        {"MC", "BitBtn27"},         {"Hex->Int", "ButtonHex"},
        {"Int->Hex", "ButtonInt"}, {"Ganzzahl", "ButtonGanz"}, {"Ust+", "BitBtnUst"},
        {"Ust-", "ButtonNetto"},
    };
    return names.value(caption);
}
