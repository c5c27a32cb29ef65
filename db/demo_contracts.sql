-- The demo company's people. demo_employees gives each employee code one of the twelve profiles below.

CREATE TEMPORARY TABLE demo_profiles (
    profile INTEGER PRIMARY KEY, nom_empl TEXT, ape_empl TEXT, tip_sala TEXT, fec_ingr TIMESTAMP,
    sue_ante DOUBLE PRECISION, sue_basi DOUBLE PRECISION, fec_suel TIMESTAMP, monthly_commission DOUBLE PRECISION);
INSERT INTO demo_profiles VALUES
    ( 1, 'Ana María', 'Rojas Pardo',     'F', '2023-02-01',  1300000,  1423500, '2025-01-01', 0),       -- minimum wage
    ( 2, 'Bernardo',  'Quintero Díaz',   'F', '2022-08-16',  1300000,  1423500, '2025-01-01', 0),       -- overtime
    ( 3, 'Camila',    'Muñoz Arango',    'F', '2025-03-17',  2100000,  2100000, '2025-03-17', 0),       -- hired mid-month
    ( 4, 'Diego',     'Salazar Peña',    'F', '2021-05-03',  3000000,  3600000, '2025-03-16', 0),       -- a raise
    ( 5, 'Elena',     'Cárdenas Ruiz',   'F', '2020-10-01',  2400000,  2400000, '2020-10-01', 0),       -- unpaid leave
    ( 6, 'Fernando',  'Echeverri Uribe', 'I', '2019-01-14', 20000000, 20000000, '2019-01-14', 0),       -- integral salary
    ( 7, 'Gloria',    'Mosquera Lemos',  'F', '2023-06-01',  1800000,  1800000, '2023-06-01', 0),       -- a loan that is cut
    ( 8, 'Héctor',    'Villamil Soto',   'F', '2018-03-01',  2500000,  2500000, '2018-03-01', 0),       -- a garnishment
    ( 9, 'Inés',      'Barrios Polo',    'F', '2022-01-17',  2700000,  2700000, '2022-01-17', 0),       -- an incapacity
    (10, 'Julián',    'Ospina Gil',      'F', '2021-09-01',  4000000,  4000000, '2021-09-01', 1200000), -- commissions
    (11, 'Karen',     'Londoño Vélez',   'F', '2017-07-04', 12000000, 12000000, '2017-07-04', 0),       -- withholding, a loan
    (12, 'Luis',      'Chaparro Niño',   'F', '2020-02-03',  3200000,  3200000, '2020-02-03', 0);       -- alimony

CREATE TEMPORARY TABLE demo_novelties (
    profile INTEGER, cod_conc INTEGER, tip_nove TEXT, fec_real TIMESTAMP, can_nove DOUBLE PRECISION,
    val_cuot DOUBLE PRECISION, sal_nove DOUBLE PRECISION, abr_apli TEXT, obs_erva TEXT);
INSERT INTO demo_novelties VALUES
    ( 2, 10, 'V', '2025-03-08',  2,       0,        0, 'NA', 'Inventario'),
    ( 2, 11, 'V', '2025-03-12', 10,       0,        0, 'NA', 'Cierre de mes'),
    ( 2, 12, 'V', '2025-03-13',  4,       0,        0, 'NA', 'Cierre de mes'),
    ( 2, 13, 'V', '2025-03-20',  8,       0,        0, 'NA', 'Turno de noche'),
    ( 2, 14, 'V', '2025-03-24',  8,       0,        0, 'NA', 'Festivo'),
    ( 7, 62, 'F', '2025-03-01',  0, 1100000,  4400000, 'NA', 'Préstamo de vivienda'),
    ( 8, 60, 'F', '2025-03-01',  0,       0,  3000000, 'EM', 'Juzgado 14 civil municipal'),
    (10, 15, 'V', '2025-03-28',  0, 2400000,        0, 'NA', 'Ventas de marzo'),
    (11, 62, 'F', '2025-03-01',  0,  900000, 10800000, 'NA', 'Préstamo de estudios'),
    (12, 61, 'F', '2025-03-01', 25,       0,        0, 'EM', 'Juzgado 3 de familia');

CREATE TEMPORARY TABLE demo_absences (
    profile INTEGER, cod_conc INTEGER, fec_desd TIMESTAMP, fec_hast TIMESTAMP, num_dias INTEGER);
INSERT INTO demo_absences VALUES
    (5, 41, '2025-03-10', '2025-03-14', 5),
    (9, 40, '2025-03-05', '2025-03-07', 3);

-- What each profile was paid in the twelve months before March 2025.
CREATE TEMPORARY TABLE demo_history AS
WITH months AS (
    SELECT p.profile, m.fec_hast, p.tip_sala, p.monthly_commission,
           CASE WHEN m.fec_desd >= p.fec_suel THEN p.sue_basi ELSE p.sue_ante END AS salary,
           CASE WHEN m.fec_desd >= g.fec_vmin THEN g.sal_minl ELSE g.sal_mina END AS minimum_wage,
           CASE WHEN m.fec_desd >= g.fec_vtra THEN g.sub_tran ELSE g.sub_traa END AS subsidy
      FROM demo_profiles p, nm_perio m, nm_param g
     WHERE m.fec_desd >= p.fec_ingr AND m.fec_desd BETWEEN '2024-03-01' AND '2025-02-01')
SELECT profile, CASE tip_sala WHEN 'I' THEN 2 ELSE 1 END AS cod_conc, fec_hast, 30 AS can_acum, salary AS val_acum
  FROM months
 UNION ALL
SELECT profile, 15, fec_hast, 0, monthly_commission FROM months WHERE monthly_commission > 0
 UNION ALL
SELECT profile, 20, fec_hast, 30, subsidy FROM months WHERE salary <= 2 * minimum_wage
 UNION ALL
SELECT profile, c.cod_conc, fec_hast, 0, (salary + monthly_commission) * CASE tip_sala WHEN 'I' THEN 28 ELSE 40 END / 1000
  FROM months, nm_conce c WHERE c.cod_conc IN (50, 51);

INSERT INTO bi_emple (cod_empr, cod_empl, nom_empl, ape_empl)
SELECT 1, cod_empl, nom_empl, ape_empl FROM demo_employees JOIN demo_profiles USING (profile) ORDER BY cod_empl;

INSERT INTO nm_contr (cod_empr, cod_empl, nro_cont, ind_acti, tip_cont, cod_gpro, cod_ccos, tip_rete, tip_sala, fec_cont,
                      fec_ingr, fec_anti, fec_cesa, fec_vaca, sue_ante, sue_basi, fec_suel)
SELECT 1, cod_empl, '1', 'A', 'I', 1, 1, '1', tip_sala, fec_ingr, fec_ingr, fec_ingr, fec_ingr, fec_ingr, sue_ante,
       sue_basi, fec_suel
  FROM demo_employees JOIN demo_profiles USING (profile) ORDER BY cod_empl;

INSERT INTO nm_disrf (cod_empr, cod_empl, nro_cont, man_depe)
SELECT 1, cod_empl, '1', 'N' FROM demo_employees ORDER BY cod_empl;

INSERT INTO nm_hsuel (cod_empr, cod_empl, nro_cont, rmt_hsue, sue_basi, fec_nove)
SELECT 1, cod_empl, '1', 2 * cod_empl, sue_ante, fec_ingr FROM demo_employees JOIN demo_profiles USING (profile)
 UNION ALL
SELECT 1, cod_empl, '1', 2 * cod_empl + 1, sue_basi, fec_suel FROM demo_employees JOIN demo_profiles USING (profile)
 WHERE fec_suel > fec_ingr
 ORDER BY 4;

INSERT INTO nm_noved (cod_empr, cod_empl, nro_cont, cod_conc, sec_conc, tip_nove, est_nove, fec_real, fec_pago, can_nove,
                      val_cuot, val_tota, sal_nove, abr_apli, obs_erva)
SELECT 1, cod_empl, '1', cod_conc, 1, tip_nove, 'A', fec_real, fec_real, can_nove, val_cuot, sal_nove, sal_nove, abr_apli,
       obs_erva
  FROM demo_employees JOIN demo_novelties USING (profile) ORDER BY cod_empl, cod_conc;

INSERT INTO nm_diasn (cod_empr, cod_empl, nro_cont, cod_conc, rmt_dias, fec_desd, fec_hast, num_dias)
SELECT 1, cod_empl, '1', cod_conc, cod_empl, fec_desd, fec_hast, num_dias
  FROM demo_employees JOIN demo_absences USING (profile) ORDER BY cod_empl;

INSERT INTO nm_incap (cod_empr, cod_empl, nro_cont, cod_conc, rmt_inca, rmt_dias, tip_inca, num_reso, ind_prga, fec_inic,
                      fec_desd, fec_hast, num_dias, num_diat)
SELECT 1, cod_empl, '1', cod_conc, rmt_dias, rmt_dias, 'IGE', '250305', 'N', fec_desd, fec_desd, fec_hast, num_dias, num_dias
  FROM nm_diasn WHERE cod_conc = 40;

INSERT INTO nm_acumu (cod_empr, cod_empl, nro_cont, cod_conc, sec_conc, tip_nomi, fec_acum, fec_fina, can_acum, val_acum)
SELECT 1, cod_empl, '1', cod_conc, 0, 'A', fec_hast, fec_hast, can_acum, val_acum
  FROM demo_employees JOIN demo_history USING (profile) ORDER BY cod_empl, cod_conc, fec_hast;

DROP TABLE demo_history;
DROP TABLE demo_absences;
DROP TABLE demo_novelties;
DROP TABLE demo_profiles;
DROP TABLE demo_employees;
