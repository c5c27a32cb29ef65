-- The demo company: its parameters, concepts and prototypes, on the Colombian figures of the first half of 2025.

INSERT INTO gn_empre (cod_empr, ini_empr, nom_empr, nit_empr, pai_empr)
VALUES (1, 'ANDINA', 'Comercializadora Andina S.A.S.', 900123456, 1);
INSERT INTO gn_usuar (cod_usua, tip_usua) VALUES ('ADMIN', 'D');

INSERT INTO gn_tipca (cod_empr, ini_tipc, cod_tipc, nom_tipc) VALUES (1, 'BI', 1, 'Lunes a sábado');
UPDATE gn_calen SET tip_dias = 'F', ind_labo = 'N'
 WHERE fec_cale IN ('2024-01-01', '2024-01-08', '2024-03-25', '2024-03-28', '2024-03-29', '2024-05-01', '2024-05-13',
                    '2024-06-03', '2024-06-10', '2024-07-01', '2024-07-20', '2024-08-07', '2024-08-19', '2024-10-14',
                    '2024-11-04', '2024-11-11', '2024-12-08', '2024-12-25',
                    '2025-01-01', '2025-01-06', '2025-03-24', '2025-04-17', '2025-04-18', '2025-05-01', '2025-06-02',
                    '2025-06-23', '2025-06-30', '2025-07-20', '2025-08-07', '2025-08-18', '2025-10-13', '2025-11-03',
                    '2025-11-17', '2025-12-08', '2025-12-25');
UPDATE nm_perio SET per_cier = 'S' WHERE fec_hast < '2025-03-01';

------------------------------------------------------------------------------------------------------------------------
-- Parameters
------------------------------------------------------------------------------------------------------------------------

-- The minimum wage and the transport subsidy of 2025, and those of 2024 for earlier dates.
INSERT INTO nm_param (cod_empr, sal_minl, fec_vmin, sal_mina, sub_tran, fec_vtra, sub_traa, ibc_mini, ibc_maxi)
VALUES (1, 1423500, '2025-01-01', 1300000, 200000, '2025-01-01', 162000, 1, 25);

INSERT INTO nm_parco (cod_empr, cod_suel, cod_inte, cod_tran, cod_salu, cod_pens, cod_fons, cod_rete, cod_pri1, cod_pri2)
VALUES (1, 1, 2, 20, 50, 51, 52, 53, 30, 30);
INSERT INTO nm_paren (cod_empr, cod_rsue) VALUES (1, 69);
INSERT INTO nm_painc (cod_empr, cod_conc, tip_inca, gen_unpa, lic_pate) VALUES (1, 40, 'IGE', 'N', 'N');

-- Loans must leave half of the pay net of legal deductions. What does not fit waits for a later payroll.
INSERT INTO nm_eparc (cod_empr, gen_nove, val_ddly) VALUES (1, 'S', 'S');
INSERT INTO nm_pares (cod_empr, cod_pare, num_peri, tip_pago, dia_peri, dia_toma, cal_liqc, tip_ende, por_ende)
VALUES (1, 1, 1, 'P', 30, 'C', 'C', 'P', 50);
INSERT INTO nm_gprot (cod_empr, cod_gpro, cod_pare, ini_caln, cal_norm, cal_vaca, por_inte) VALUES (1, 1, 1, 'BI', 1, 1, 12);

INSERT INTO nm_epard (cod_empr, fec_inic, uvt_valo, top_salu, top_depe, por_medu, cod_rang)
VALUES (1, '2024-01-01', 47065, 16, 32, 10, 1),
       (1, '2025-01-01', 49799, 16, 32, 10, 1);

-- Withholding by article 383 of the Tax Statute, from tax units into pesos. The table is not continuous.
INSERT INTO nm_rango (cod_empr, cod_rang, nom_rang, inc_limi, inc_lims) VALUES (1, 1, 'Retención en la fuente 2025', 'N', 'S');
WITH brackets (above, up_to, units, rate) AS (
    VALUES (95, 150, 0, 19), (150, 360, 10, 28), (360, 640, 69, 33), (640, 945, 162, 35), (945, 2300, 268, 37),
           (2300, 1000000, 770, 39))
INSERT INTO nm_deran (cod_empr, cod_rang, val_inic, val_fina, val_rang, por_rang)
SELECT 1, 1, above * uvt_valo, up_to * uvt_valo, units * uvt_valo, rate
  FROM brackets, nm_epard WHERE fec_inic = '2025-01-01';

------------------------------------------------------------------------------------------------------------------------
-- Concepts. Those of kind 'P' are the employer's provisions: neither paid to the employee nor deducted.
------------------------------------------------------------------------------------------------------------------------

-- Valued in every payroll. One without a formula here has its guarded formulas in nm_evcon.
INSERT INTO nm_conce (cod_empr, con_fijo, cod_conc, tip_conc, nom_conc, cod_prot, eva_auto, fli_auto) VALUES
    (1, 'S',  1, 'I', 'Sueldo básico',                NULL, 'TIP_SALA <> "I"', 'SUE_BASI / 30 * CANT(DIA_TRAB)'),
    (1, 'S',  2, 'I', 'Salario integral',             NULL, 'TIP_SALA = "I"',  'SUE_BASI / 30 * CANT(DIA_TRAB)'),
    (1, 'S', 20, 'I', 'Auxilio de transporte',        NULL, 'SUE_BASI <= 2 * SAL_MINL', 'SUB_TRAN / 30 * CANT(DIA_TRAB)'),
    (1, 'S', 30, 'I', 'Prima de servicios',             13, NULL, NULL),
    (1, 'S', 40, 'I', 'Incapacidad general',          NULL, NULL, 'MAX(SUE_BASI * 2 / 3, SAL_MINL) / 30 * CANT(DIA_INCA)'),
    (1, 'S', 50, 'E', 'Aporte a salud',                 10, NULL, 'BASE(MIN(VAL_BASE, 25 * SAL_MINL)) * 0.04 + APL_NILE'),
    (1, 'S', 51, 'E', 'Aporte a pensión',               10, NULL, 'BASE(MIN(VAL_BASE, 25 * SAL_MINL)) * 0.04 + APL_NILE'),
    (1, 'S', 52, 'E', 'Fondo de solidaridad',           10, NULL, NULL),
    (1, 'S', 53, 'E', 'Retención en la fuente',         11, NULL,
     'ROUND(((VAL_BASE - INI_RANG) * POR_RANG / 100 + VAL_RANG) / 1000) * 1000 + APL_NILE'),
    (1, 'S', 70, 'P', 'Provisión de prima',             13, NULL, NULL),
    (1, 'S', 71, 'P', 'Provisión de cesantías',         14, NULL, NULL),
    (1, 'S', 72, 'P', 'Provisión de intereses',       NULL, NULL, 'CESANTIA * 0.12'),
    (1, 'S', 73, 'P', 'Provisión de vacaciones',      NULL, NULL, 'SUE_BASI * CANT(DIA_TRAB) / 720');

-- Valued for each novelty. The hour is the salary over 230.
INSERT INTO nm_conce (cod_empr, con_fijo, cod_conc, tip_conc, nom_conc, cod_prot, eva_nove, fli_nove) VALUES
    (1, 'N', 10, 'I', 'Horas ordinarias adicionales', NULL, NULL, 'SUE_BASI / 230 * CANT(CAN_NOVE)'),
    (1, 'N', 11, 'I', 'Horas extras diurnas',         NULL, NULL, 'SUE_BASI / 230 * 1.25 * CANT(CAN_NOVE)'),
    (1, 'N', 12, 'I', 'Horas extras nocturnas',       NULL, NULL, 'SUE_BASI / 230 * 1.75 * CANT(CAN_NOVE)'),
    (1, 'N', 13, 'I', 'Recargo nocturno',             NULL, NULL, 'SUE_BASI / 230 * 0.35 * CANT(CAN_NOVE)'),
    (1, 'N', 14, 'I', 'Recargo dominical o festivo',  NULL, NULL, 'SUE_BASI / 230 * 0.75 * CANT(CAN_NOVE)'),
    (1, 'N', 15, 'I', 'Comisiones',                   NULL, NULL, 'VAL_NOVE'),
    (1, 'N', 16, 'I', 'Extras diurnas festivas',      NULL, NULL, 'SUE_BASI / 230 * 2 * CANT(CAN_NOVE)'),
    (1, 'N', 17, 'I', 'Extras nocturnas festivas',    NULL, NULL, 'SUE_BASI / 230 * 2.5 * CANT(CAN_NOVE)'),
    (1, 'N', 18, 'I', 'Recargo nocturno festivo',     NULL, NULL, 'SUE_BASI / 230 * 1.1 * CANT(CAN_NOVE)'),
    (1, 'N', 41, 'I', 'Licencia no remunerada',       NULL, NULL, NULL),
    (1, 'N', 60, 'E', 'Embargo judicial',               12, 'VAL_BASE > SAL_MINL', '(BASE(VAL_BASE) - SAL_MINL) / 5 + APL_NILE'),
    (1, 'N', 61, 'E', 'Embargo de alimentos',           12, NULL, 'BASE(VAL_BASE) * MIN(CAN_NOVE, 50) / 100'),
    (1, 'N', 62, 'E', 'Préstamo',                     NULL, NULL, 'VAL_NOVE'),
    (1, 'N', 69, 'E', 'Reintegro de sueldo',          NULL, NULL, 'VAL_NOVE'),
    (1, 'N', 79, 'P', 'Reversión de provisión',       NULL, NULL, NULL);

UPDATE nm_conce SET red_valo = 'S', num_peri = 1, int_cont = 'N', cod_acum = cod_conc,
                    for_unic = CASE WHEN cod_conc IN (30, 52, 70, 71) THEN 'N' ELSE 'S' END,
                    afe_ende = CASE WHEN tip_conc = 'P' OR cod_conc = 61 THEN 'N' ELSE 'S' END;
UPDATE nm_conce SET man_base = 'S', bas_unic = 'S' WHERE cod_prot IS NOT NULL;
UPDATE nm_conce SET man_rang = 'S', ran_unic = 'S', cod_rang = 1, var_rang = 'VAL_BASE' WHERE cod_conc = 53;
UPDATE nm_conce SET res_sald = 'S', liq_prop = 'S' WHERE cod_conc IN (60, 62);
UPDATE nm_conce SET int_cont = 'S' WHERE cod_conc = 41;
-- What a settlement takes back when more was paid or provided than is due.
UPDATE nm_conce SET dia_cont = CASE tip_conc WHEN 'I' THEN 69 WHEN 'P' THEN 79 END;

-- The solidarity fund, by minimum wages.
INSERT INTO nm_evcon (cod_empr, cod_conc, sec_eval, eva_auto, fli_auto) VALUES
    (1, 52, 1, 'VAL_BASE < 4 * SAL_MINL',   NULL),
    (1, 52, 2, 'VAL_BASE < 16 * SAL_MINL',  'BASE(VAL_BASE) * 0.01 + APL_NILE'),
    (1, 52, 3, 'VAL_BASE < 17 * SAL_MINL',  'BASE(VAL_BASE) * 0.012 + APL_NILE'),
    (1, 52, 4, 'VAL_BASE < 18 * SAL_MINL',  'BASE(VAL_BASE) * 0.014 + APL_NILE'),
    (1, 52, 5, 'VAL_BASE < 19 * SAL_MINL',  'BASE(VAL_BASE) * 0.016 + APL_NILE'),
    (1, 52, 6, 'VAL_BASE <= 20 * SAL_MINL', 'BASE(VAL_BASE) * 0.018 + APL_NILE'),
    (1, 52, 7, NULL,                        'BASE(MIN(VAL_BASE, 25 * SAL_MINL)) * 0.02 + APL_NILE');

-- The service bonus and severance: base × days / 360, the subsidy included. An integral salary has them built in.
WITH formulas (sec_eval, eva_auto, fli_auto) AS (
    VALUES (1, 'TIP_SALA = "I"',           NULL),
           (2, 'SUE_BASI <= 2 * SAL_MINL', 'BASE(VAL_BASE + SUB_TRAN) * CANT(DIA_TRAB) / 360'),
           (3, NULL,                       'BASE(VAL_BASE) * CANT(DIA_TRAB) / 360'))
INSERT INTO nm_evcon (cod_empr, cod_conc, sec_eval, eva_auto, fli_auto)
SELECT 1, c.cod_conc, f.sec_eval, f.eva_auto, f.fli_auto FROM nm_conce c, formulas f WHERE c.cod_conc IN (30, 70, 71);

------------------------------------------------------------------------------------------------------------------------
-- Prototypes: 1 and 2 are payrolls, 10 and up are bases.
------------------------------------------------------------------------------------------------------------------------

INSERT INTO nm_tprot (cod_empr, cod_prot, nom_prot, uni_prom, ran_prom, por_base) VALUES
    (1,  1, 'Nómina mensual',                      'M',  0, 100),
    (1,  2, 'Prima de servicios',                  'M',  0, 100),
    (1,  3, 'Horas extras y recargos',             'M',  0, 100),
    (1, 10, 'Base de aportes del mes',             'M',  0, 100),
    (1, 11, 'Base de retención, 25 % exento',      'M',  0,  75),
    (1, 12, 'Base embargable del mes',             'M',  0, 100),
    (1, 13, 'Base de prima, promedio semestral',   'E',  0, 100),
    (1, 14, 'Base de cesantías, promedio anual',   'M', 12, 100);

-- Earnings first, then what is worked out from them.
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, pri_prot)
SELECT 1, 1, cod_conc, CASE tip_conc WHEN 'I' THEN 1 WHEN 'P' THEN 2 ELSE 3 END
  FROM nm_conce WHERE cod_conc NOT IN (30, 41, 69);
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, pri_prot) VALUES (1, 2, 30, 1);
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, pri_prot)
SELECT 1, 3, cod_conc, 1 FROM nm_conce WHERE cod_conc BETWEEN 10 AND 18 AND cod_conc <> 15;

-- The month's pay without the transport subsidy. An integral salary contributes on 70 %.
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, tip_prom, por_prom)
SELECT 1, t.cod_prot, c.cod_conc, 'G', CASE WHEN t.cod_prot = 10 AND c.cod_conc = 2 THEN 70 ELSE 100 END
  FROM nm_tprot t, nm_conce c WHERE t.cod_prot IN (10, 11, 12) AND (c.cod_conc <= 18 OR c.cod_conc = 40);
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, tip_prom, por_prom)
SELECT 1, 11, cod_conc, 'G', 100 FROM nm_conce WHERE cod_conc IN (50, 51, 52);

-- The salary, averaged only when it changed in the last three months, plus the average of the variable pay.
INSERT INTO nm_proto (cod_empr, cod_prot, cod_conc, tip_prom, por_prom, uni_vari, ran_vari)
SELECT 1, t.cod_prot, c.cod_conc, CASE c.cod_conc WHEN 1 THEN 'H' ELSE 'P' END, 100, 'M', 3
  FROM nm_tprot t, nm_conce c WHERE t.cod_prot IN (13, 14) AND (c.cod_conc = 1 OR c.cod_conc BETWEEN 10 AND 18);

------------------------------------------------------------------------------------------------------------------------
-- Overtime parameters, which the screen maintains.
------------------------------------------------------------------------------------------------------------------------

INSERT INTO ac_nivel (cod_empr, cod_nive, nom_nive)
VALUES (1, '01', 'Directivo'), (1, '02', 'Profesional'), (1, '03', 'Técnico'), (1, '04', 'Asistencial');

INSERT INTO nm_rango (cod_empr, cod_rang, nom_rang) VALUES (1, 2, 'Horas extras');

-- Each level's norm says whether its compensatory rest is paid.
INSERT INTO gn_lumif (cod_vari, val_vari, pai_vari, emp_vari) VALUES ('Z0000097', 'S', 1, 1);

INSERT INTO nm_tovel (cod_empr, cod_tipc, cod_rang, cod_prot, max_hoex, diu_inic, diu_fina, noc_inic, noc_fina, dom_inic,
                      dom_fina, hed_ordi, hed_fest, hen_ordi, hen_fest, hex_domi, hex_reno, hex_rnfe, com_dofe, fec_maxi,
                      man_grad, jrd_mgra, liq_maes, reg_unme, mes_pres, int_pres, tie_limi, act_usua, act_hora, act_esta)
VALUES (1, 1, 2, 3, 48, '1899-12-30 06:00:00', '1899-12-30 21:00:00', '1899-12-30 21:00:00', '1899-12-30 06:00:00',
        '1899-12-30 06:00:00', '1899-12-30 21:00:00', 11, 16, 12, 17, 14, 13, 18, 10, '2025-03-25',
        'N', 'N', 'S', 'N', 36, 36, 6, 'ADMIN', '2025-01-02 08:30:00', 'A');

INSERT INTO nm_pheag (cod_empr, cod_nive, top_comp, fnr_desd, fnr_hast, ctl_rnoc, liq_comp, num_reso, fec_reso) VALUES
    (1, '03', 4, '2025-01-01', '2025-12-31', 'S', 'S', '001-2025', '2025-01-02'),
    (1, '04', 4, '2025-01-01', '2025-12-31', 'S', 'N', '001-2025', '2025-01-02');
INSERT INTO nm_phetp (cod_empr, cod_nive, jor_nada, top_mens, top_domi, top_recn, fnr_desd, fnr_hast, num_reso, fec_reso) VALUES
    (1, '03', 8, 48, 16, 60, '2025-01-01', '2025-12-31', '002-2025', '2025-01-02'),
    (1, '04', 8, 48, 24, 80, '2025-01-01', '2025-12-31', '002-2025', '2025-01-02');
