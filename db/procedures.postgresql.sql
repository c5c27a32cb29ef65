-- The server procedures for PostgreSQL: the twins of those in procedures.sqlite.sql, where each is described.
--
-- Each is a single SELECT, stable and not strict, so that the server folds it into the calling statement and plans it
-- once with that. The employee's code may arrive as a float; it is made whole before it meets an index.

CREATE FUNCTION spnmcalpromconcepto(
    psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pstnrocont TEXT, pdtfecinic TIMESTAMP, pdtfecfina TIMESTAMP,
    psicodconc INTEGER, psttipprom TEXT)
RETURNS TABLE (pdevalprom DOUBLE PRECISION) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(val_acum), 0)
      FROM paid_values
     WHERE cod_empr = psicodempr AND cod_empl = pdecodempl::BIGINT AND nro_cont = pstnrocont AND cod_conc = psicodconc
       AND fec_acum BETWEEN pdtfecinic AND pdtfecfina
$$;

CREATE FUNCTION spnmprenodias(
    codempr INTEGER, codempl DOUBLE PRECISION, nrocont TEXT, codconc INTEGER, fecinic TIMESTAMP, fecfina TIMESTAMP)
RETURNS TABLE (diavaca DOUBLE PRECISION, pagvaca DOUBLE PRECISION) LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(can_acum), 0), COALESCE(SUM(val_acum), 0)
      FROM paid_values
     WHERE cod_empr = codempr AND cod_empl = codempl::BIGINT AND nro_cont = nrocont AND cod_conc = codconc
       AND fec_acum BETWEEN fecinic AND fecfina
$$;

CREATE FUNCTION spnmcalcanconcepto(
    psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pstnrocont TEXT, pdtfecinic TIMESTAMP, pdtfecfina TIMESTAMP,
    psicodconc INTEGER)
RETURNS TABLE (pdecanconc DOUBLE PRECISION) LANGUAGE sql STABLE AS $$
    SELECT diavaca FROM spnmprenodias(psicodempr, pdecodempl, pstnrocont, psicodconc, pdtfecinic, pdtfecfina)
$$;

CREATE FUNCTION spnmcalultimovalor(
    psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pstnrocont TEXT, pdtfecinic TIMESTAMP, pdtfecfina TIMESTAMP,
    psicodconc INTEGER)
RETURNS TABLE (pdevalprom DOUBLE PRECISION) LANGUAGE sql STABLE AS $$
    SELECT COALESCE((
        SELECT val_acum
          FROM paid_values
         WHERE cod_empr = psicodempr AND cod_empl = pdecodempl::BIGINT AND nro_cont = pstnrocont
           AND cod_conc = psicodconc AND fec_acum BETWEEN pdtfecinic AND pdtfecfina
         ORDER BY fec_acum DESC, closed, sec_conc DESC NULLS LAST, val_acum DESC NULLS LAST
         LIMIT 1), 0)
$$;

-- The outputs and the body of the two bases below.
CREATE TYPE base_figures AS (pdeporbase DOUBLE PRECISION, pdevalbase DOUBLE PRECISION, pdevalingr DOUBLE PRECISION,
                             pdevalegre DOUBLE PRECISION, pdebasfija DOUBLE PRECISION);

CREATE FUNCTION prototype_base(
    company INTEGER, employee BIGINT, contract TEXT, all_contracts BOOLEAN, first_day TIMESTAMP, last_day TIMESTAMP,
    prototype INTEGER)
RETURNS SETOF base_figures LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT por_base FROM nm_tprot WHERE cod_empr = company AND cod_prot = prototype), 0),
           COALESCE(SUM(sign * amount), 0),
           COALESCE(SUM(amount) FILTER (WHERE sign > 0), 0),
           COALESCE(SUM(amount) FILTER (WHERE sign < 0), 0),
           COALESCE(SUM(sign * amount) FILTER (WHERE is_fixed), 0)
      FROM base_values
     WHERE cod_empr = company AND cod_empl = employee AND (nro_cont = contract OR all_contracts)
       AND cod_prot = prototype AND fec_acum BETWEEN first_day AND last_day
$$;

CREATE FUNCTION spnmcalbaseespecial(
    psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pstnrocont TEXT, pdtfecinic TIMESTAMP, pdtfecfina TIMESTAMP,
    psicodprot INTEGER)
RETURNS SETOF base_figures LANGUAGE sql STABLE AS $$
    SELECT * FROM prototype_base(psicodempr, pdecodempl::BIGINT, pstnrocont, FALSE, pdtfecinic, pdtfecfina, psicodprot)
$$;

CREATE FUNCTION spnmcalbaseley1393(
    psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pstnrocont TEXT, pdtfecinic TIMESTAMP, pdtfecfina TIMESTAMP,
    psicodprot INTEGER)
RETURNS SETOF base_figures LANGUAGE sql STABLE AS $$
    SELECT base.*
      FROM (SELECT COUNT(cod_ingr) > 0 AS all_contracts FROM nm_eparc WHERE cod_empr = psicodempr) settings,
           prototype_base(psicodempr, pdecodempl::BIGINT, pstnrocont, settings.all_contracts, pdtfecinic, pdtfecfina,
                          psicodprot) base
$$;

CREATE FUNCTION spnmajustedefinitivo(
    codempr INTEGER, codempl DOUBLE PRECISION, nrocont TEXT, codconc INTEGER, fecacum TIMESTAMP, secconc INTEGER)
RETURNS TABLE (val_acum DOUBLE PRECISION, can_acum DOUBLE PRECISION) LANGUAGE sql STABLE AS $$
    SELECT val_acum, can_acum
      FROM paid_values
     WHERE cod_empr = codempr AND cod_empl = codempl::BIGINT AND nro_cont = nrocont AND cod_conc = codconc
       AND fec_acum >= fecacum AND COALESCE(sec_conc, 0) = secconc AND tip_nomi IS DISTINCT FROM 'D'
$$;

CREATE FUNCTION spnmvaldepe(psicodempr INTEGER, pdecodempl DOUBLE PRECISION, pdtfecliqu TIMESTAMP)
RETURNS TABLE (psicandepe INTEGER) LANGUAGE sql STABLE AS $$
    WITH declared AS (SELECT * FROM bi_hdepe WHERE cod_empr = psicodempr AND cod_empl = pdecodempl::BIGINT),
         relatives AS (
             SELECT *, EXTRACT(YEAR FROM age(pdtfecliqu::DATE, fec_naci::DATE)) AS age
               FROM bi_famil
              WHERE cod_empr = psicodempr AND cod_empl = pdecodempl::BIGINT
                AND ver_fica = 'S' AND fam_depe = 'S' AND fec_indr <= pdtfecliqu)
    SELECT CASE WHEN EXISTS (SELECT 1 FROM declared)
                THEN (SELECT COUNT(*) FROM declared
                       WHERE fec_inic <= pdtfecliqu AND (dis_capa = 'S' OR fec_venc IS NULL OR fec_venc >= pdtfecliqu))
                ELSE (SELECT COUNT(*) FROM relatives
                       WHERE est_disc = 'S'
                          OR ((fec_vncr IS NULL OR fec_vncr >= pdtfecliqu)
                              AND (tip_rela IS DISTINCT FROM 'H' OR age <= 18 OR (age <= 23 AND tra_estu = 'E'))))
           END::INTEGER
$$;
