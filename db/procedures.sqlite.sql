-- The server procedures for SQLite, where a procedure is a stored SELECT whose columns are its outputs.
-- procedures.postgresql.sql holds their twins, which must give the same figures.
--
-- Each adds up the pre-payroll and the closed payrolls by fec_acum, both dates included, and answers 0 for no rows.

-- Value of a concept. Every kind of average gets the plain sum: the engine divides it by the days.
CREATE PROCEDURE spNmCalPromConcepto(
    PSiCodEmpr, PDeCodEmpl, PStNroCont, PDtFecInic, PDtFecFina, PSiCodConc, PStTipProm) AS
SELECT TOTAL(val_acum) AS PDeValProm
  FROM paid_values
 WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl AND nro_cont = :PStNroCont AND cod_conc = :PSiCodConc
   AND fec_acum BETWEEN :PDtFecInic AND :PDtFecFina;

-- Quantity of a concept.
CREATE PROCEDURE spNmCalCanConcepto(PSiCodEmpr, PDeCodEmpl, PStNroCont, PDtFecInic, PDtFecFina, PSiCodConc) AS
SELECT TOTAL(can_acum) AS PDeCanConc
  FROM paid_values
 WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl AND nro_cont = :PStNroCont AND cod_conc = :PSiCodConc
   AND fec_acum BETWEEN :PDtFecInic AND :PDtFecFina;

-- Days and value of the vacation concept.
CREATE PROCEDURE spNmPrenoDias(CodEmpr, CodEmpl, NroCont, CodConc, FecInic, FecFina) AS
SELECT TOTAL(can_acum) AS DiaVaca, TOTAL(val_acum) AS PagVaca
  FROM paid_values
 WHERE cod_empr = :CodEmpr AND cod_empl = :CodEmpl AND nro_cont = :NroCont AND cod_conc = :CodConc
   AND fec_acum BETWEEN :FecInic AND :FecFina;

-- Value of a concept's latest row. Within a day the pre-payroll is later than a closed one, then the higher sequence.
CREATE PROCEDURE spNmCalUltimoValor(PSiCodEmpr, PDeCodEmpl, PStNroCont, PDtFecInic, PDtFecFina, PSiCodConc) AS
SELECT COALESCE((
    SELECT val_acum
      FROM paid_values
     WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl AND nro_cont = :PStNroCont AND cod_conc = :PSiCodConc
       AND fec_acum BETWEEN :PDtFecInic AND :PDtFecFina
     ORDER BY fec_acum DESC, closed, sec_conc DESC NULLS LAST, val_acum DESC NULLS LAST
     LIMIT 1), 0.0) AS PDeValProm;

-- Base of a prototype: its percentage, which is not applied, the net, the earnings, the deductions and the fixed part.
CREATE PROCEDURE spNmCalBaseEspecial(PSiCodEmpr, PDeCodEmpl, PStNroCont, PDtFecInic, PDtFecFina, PSiCodProt) AS
SELECT (SELECT TOTAL(por_base) FROM nm_tprot WHERE cod_empr = :PSiCodEmpr AND cod_prot = :PSiCodProt) AS PDePorBase,
       TOTAL(sign * amount) AS PDeValBase, TOTAL(amount) FILTER (WHERE sign > 0) AS PDeValIngr,
       TOTAL(amount) FILTER (WHERE sign < 0) AS PDeValEgre, TOTAL(sign * amount) FILTER (WHERE is_fixed) AS PDeBasFija
  FROM base_values
 WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl AND nro_cont = :PStNroCont AND cod_prot = :PSiCodProt
   AND fec_acum BETWEEN :PDtFecInic AND :PDtFecFina;

-- The same figures for Law 1393, over all the employee's contracts when the company has set nm_eparc.cod_ingr.
CREATE PROCEDURE spNmCalBaseLey1393(PSiCodEmpr, PDeCodEmpl, PStNroCont, PDtFecInic, PDtFecFina, PSiCodProt) AS
SELECT (SELECT TOTAL(por_base) FROM nm_tprot WHERE cod_empr = :PSiCodEmpr AND cod_prot = :PSiCodProt) AS PDePorBase,
       TOTAL(sign * amount) AS PDeValBase, TOTAL(amount) FILTER (WHERE sign > 0) AS PDeValIngr,
       TOTAL(amount) FILTER (WHERE sign < 0) AS PDeValEgre, TOTAL(sign * amount) FILTER (WHERE is_fixed) AS PDeBasFija
  FROM base_values
 WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl AND cod_prot = :PSiCodProt
   AND fec_acum BETWEEN :PDtFecInic AND :PDtFecFina
   AND (nro_cont = :PStNroCont OR (SELECT cod_ingr FROM nm_eparc WHERE cod_empr = :PSiCodEmpr) IS NOT NULL);

-- The rows that a definitive settlement is set against: those of other payrolls from a date on. Not added up.
CREATE PROCEDURE spNmAjusteDefinitivo(CodEmpr, CodEmpl, NroCont, CodConc, FecAcum, SecConc) AS
SELECT val_acum, can_acum
  FROM paid_values
 WHERE cod_empr = :CodEmpr AND cod_empl = :CodEmpl AND nro_cont = :NroCont AND cod_conc = :CodConc
   AND fec_acum >= :FecAcum AND COALESCE(sec_conc, 0) = :SecConc AND tip_nomi IS DISTINCT FROM 'D';

-- Number of dependants for withholding tax: the declared ones or, when none is declared, the verified relatives.
-- A child counts up to 18, and up to 23 while studying. Dates as yyyymmdd numbers lie 10,000 apart for each whole year.
CREATE PROCEDURE spNmValDepe(PSiCodEmpr, PDeCodEmpl, PDtFecLiqu) AS
WITH declared AS (SELECT * FROM bi_hdepe WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl),
     relatives AS (
         SELECT *, (strftime('%Y%m%d', :PDtFecLiqu) - strftime('%Y%m%d', fec_naci)) / 10000 AS age
           FROM bi_famil
          WHERE cod_empr = :PSiCodEmpr AND cod_empl = :PDeCodEmpl
            AND ver_fica = 'S' AND fam_depe = 'S' AND fec_indr <= :PDtFecLiqu)
SELECT CASE WHEN EXISTS (SELECT 1 FROM declared)
            THEN (SELECT COUNT(*) FROM declared
                   WHERE fec_inic <= :PDtFecLiqu AND (dis_capa = 'S' OR fec_venc IS NULL OR fec_venc >= :PDtFecLiqu))
            ELSE (SELECT COUNT(*) FROM relatives
                   WHERE est_disc = 'S'
                      OR ((fec_vncr IS NULL OR fec_vncr >= :PDtFecLiqu)
                          AND (tip_rela IS DISTINCT FROM 'H' OR age <= 18 OR (age <= 23 AND tra_estu = 'E'))))
       END AS PSiCanDepe;
