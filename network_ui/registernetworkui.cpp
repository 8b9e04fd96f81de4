#include "network_ui/registernetworkui.h"

#include "app/dpcschemepicture.h"
#include "app/mainframe.h"
#include "app/projectexport.h"
#include "catalogue/circuitscheme.h"
#include "network_ui/schemes/patchwork.h"
#include "network_ui/grid/rviewhmcalcstandin.h"
#include "network_ui/grid/sheethmcalc.h"

namespace {
// The network sheet as the Project tab's workbook exports fill it.
class CHMCalcExportSheets : public IHMCalcExportSheets {
public:
    std::unique_ptr<CSSheet> NewHMCalcSheet(bool withSummary) override
    {
        auto sheet = std::make_unique<CSheetHMCalc>();
        sheet->SetSummarySheet(withSummary);
        return sheet;
    }
    void InitForModule(CSSheet& sheet, CDS_HydroMod* module) override
    {
        if (auto* hm = dynamic_cast<CSheetHMCalc*>(&sheet))
            hm->InitForModule(module, false, 0, true);
    }
    void PrepareSpansForExport(CSSheet& sheet) override
    {
        if (auto* hm = dynamic_cast<CSheetHMCalc*>(&sheet))
            hm->PrepareSpansForExport();
    }
};

// The scheme picture assembler as the Dp-controller information window draws on it.
class CDpCSchemePatchWork : public IDpCSchemePicture {
public:
    bool BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, const IDPTR& measuringValve,
                        const IDPTR& dpController) override
    {
        CDB_CircuitScheme* scheme = CEnBitmapPatchWork::FindDpCScheme(mvLocation, dpcLocation, dpStabilisedOn);
        if (!scheme)
            return false;
        m_Picture.BuildDpCScheme(*scheme, measuringValve, dpController, dpcLocation);
        return !m_Picture.IsNull();
    }
    std::optional<QPoint> FindComponent(int function) const override
    {
        const CAnchorPt* anchor = m_Picture.FindComponent(function);
        return anchor ? std::optional<QPoint>(anchor->GetPos()) : std::nullopt;
    }
    void EnlargeCanvas(int w, int h, int dx, int dy) override { m_Picture.EnlargeCanvas(w, h, dx, dy); }
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font) override
    {
        m_Picture.DrawText(text, x, y, degrees, rgb, font);
    }
    void DrawDimensionLine(QPoint from, QPoint to) override { m_Picture.DrawDimensionLine(from, to); }
    void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int bottomRgb,
                       int margin) override
    {
        m_Picture.StackPictures(top, topRgb, bottom, bottomRgb, margin);
    }
    const QImage& GetImage() const override { return m_Picture.GetImage(); }

private:
    CEnBitmapPatchWork m_Picture;
};
} // namespace

void RegisterNetworkUiLibrary()
{
    static CHMCalcExportSheets exports;
    RegisterHMCalcExportSheets(&exports);
    RegisterDpCSchemePicture([] { return std::make_unique<CDpCSchemePatchWork>(); });
    RegisterRightView(CRViewHMCalcStandIn::kRightViewIndex,
                      [](QWidget* parent) -> QWidget* { return new CRViewHMCalcStandIn(parent); });
}
