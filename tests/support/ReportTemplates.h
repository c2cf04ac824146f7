// Report templates the tests fill.
#pragma once

#include <QByteArray>

// A report template of one master data band over the data set "Report": one line per row, the
// label followed by the row's "name" field.
inline QByteArray nameListTemplate(const QByteArray &label)
{
    return R"xml(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.15">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9"
    LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxMasterData Name="MasterData1" Height="20" Left="0" Top="20" Width="700"
      DataSetName="Report">
      <TfrxMemoView Name="Memo1" Left="0" Top="0" Width="300" Height="20"
        Text=")xml" + label + R"xml( [Report.&#34;name&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)xml";
}
