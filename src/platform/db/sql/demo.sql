-- Demo organisation of a new embedded database: a small property-management
-- company with its head office, four departments and two estate management
-- offices. Every staff member's password is 123.
--
-- Logins (staff number / password: name, post(s) offered at login):
--   0001 / 123  张伟  GW001 总经理 (总公司)
--   0002 / 123  王芳  GW002 主任 (总经理办公室, main post)
--                     GW004 经理 (人力资源部, second post): the post list is shown
--   0003 / 123  李娜  GW003 经理 (财务部)
--   0004 / 123  刘洋  GW008 会计 (财务部)
--   0005 / 123  陈静  GW005 经理 (工程部)
--   0006 / 123  杨磊  GW006 主任 (阳光花园管理处)
--   0007 / 123  赵敏  GW007 主任 (翠湖苑管理处)
--   0009 / 123  周杰  GW012 客服主管 (阳光花园管理处); his earlier post GW011
--                     工程师 (工程部) ended on 2022-12-31 and is not offered
--   0010 / 123  吴刚  GW011 工程师 (工程部)
--   0008 / 123  黄强  left the company on 2024-06-30: the password is accepted
--                     but no post is offered, although his assignment to
--                     GW010 文员 (总经理办公室) was never closed
-- Other rows worth knowing: 保安部 (0107) and its post GW014 have ended;
-- GW013 客服主管 (翠湖苑管理处) is vacant; 工程部 moved from under
-- 总经理办公室 to directly under 总公司 on 2020-01-01; GW001 has handed its
-- document approvals to GW002 until 2030-12-31.
--
-- The fee bills are dated from the day the database is made, so the fee
-- statistics show figures in any year: the loader replaces {Y} with that
-- day's year, {Y-1} with the year before and {Y+1} with the year after.
-- Every other date below stands as written.

-- Department categories
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES
    ('01', '公司总部'),
    ('02', '职能部门'),
    ('03', '物业管理处')
GO

-- Post categories
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES
    ('01', '部门负责人'),
    ('02', '管理岗'),
    ('03', '专业技术岗'),
    ('04', '操作岗')
GO

-- Departments
INSERT INTO 职能部门new (职能部门编号, 职能部门ID, 职能部门名称, 简称, 职能部门类别代号, 显示协调位置, 发票领用, 终止日期) VALUES
    ('01', 1, '总公司', '总', '01', 1, 0, NULL),
    ('0101', 2, '总经理办公室', '总办', '02', 2, 0, NULL),
    ('0102', 3, '财务部', '财务', '02', 3, 1, NULL),
    ('0103', 4, '人力资源部', '人事', '02', 4, 0, NULL),
    ('0104', 5, '工程部', '工程', '02', 5, 0, NULL),
    ('0105', 6, '阳光花园管理处', '阳光', '03', 6, 0, NULL),
    ('0106', 7, '翠湖苑管理处', '翠湖', '03', 7, 0, NULL),
    ('0107', 8, '保安部', '保安', '02', 8, 0, '2023-12-31')
GO

-- Superiors over time: the row with the latest 起始日期 names the current one
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES
    ('0101', '01', '2015-01-01', NULL),
    ('0102', '01', '2015-01-01', NULL),
    ('0103', '01', '2015-01-01', NULL),
    ('0104', '0101', '2015-01-01', '2019-12-31'),
    ('0104', '01', '2020-01-01', NULL),
    ('0105', '01', '2015-01-01', NULL),
    ('0106', '01', '2016-07-01', NULL),
    ('0107', '01', '2015-01-01', '2023-12-31')
GO

-- Employees
INSERT INTO 员工档案 (工号, 姓名, 英文名, 帐号密码, 临时工号, 正式工号, 员工类别, 离职日期) VALUES
    ('0001', '张伟', 'Zhang Wei', '123', NULL, '0001', '正式员工', NULL),
    ('0002', '王芳', 'Wang Fang', '123', NULL, '0002', '正式员工', NULL),
    ('0003', '李娜', 'Li Na', '123', NULL, '0003', '正式员工', NULL),
    ('0004', '刘洋', 'Liu Yang', '123', NULL, '0004', '正式员工', NULL),
    ('0005', '陈静', 'Chen Jing', '123', NULL, '0005', '正式员工', NULL),
    ('0006', '杨磊', 'Yang Lei', '123', NULL, '0006', '正式员工', NULL),
    ('0007', '赵敏', 'Zhao Min', '123', NULL, '0007', '正式员工', NULL),
    ('0008', '黄强', 'Huang Qiang', '123', NULL, '0008', '正式员工', '2024-06-30'),
    ('0009', '周杰', 'Zhou Jie', '123', NULL, '0009', '正式员工', NULL),
    ('0010', '吴刚', 'Wu Gang', '123', 'L0010', NULL, '临时员工', NULL)
GO

-- Posts; 工号 is the post's holder, 部门主管 marks the head of a department
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 部门主管, 主要职责, 备注, 起始日期, 终止日期) VALUES
    ('GW001', '总经理', '01', '01', '0001', 1, '主持公司全面工作', NULL, '2015-01-01', NULL),
    ('GW002', '主任', '0101', '01', '0002', 1, '负责公司行政事务', NULL, '2015-01-01', NULL),
    ('GW003', '经理', '0102', '01', '0003', 1, '负责公司财务管理', NULL, '2015-01-01', NULL),
    ('GW004', '经理', '0103', '01', '0002', 1, '负责人事与培训', '由总经理办公室主任兼任', '2015-01-01', NULL),
    ('GW005', '经理', '0104', '01', '0005', 1, '负责工程维修管理', NULL, '2015-01-01', NULL),
    ('GW006', '主任', '0105', '01', '0006', 1, '负责阳光花园物业管理', NULL, '2015-01-01', NULL),
    ('GW007', '主任', '0106', '01', '0007', 1, '负责翠湖苑物业管理', NULL, '2016-07-01', NULL),
    ('GW008', '会计', '0102', '03', '0004', 0, '会计核算', NULL, '2015-01-01', NULL),
    ('GW009', '出纳', '0102', '04', NULL, 0, '现金及银行收付', NULL, '2015-01-01', NULL),
    ('GW010', '文员', '0101', '02', '0008', 0, '文书收发', NULL, '2015-01-01', NULL),
    ('GW011', '工程师', '0104', '03', '0010', 0, '设备维修', NULL, '2015-01-01', NULL),
    ('GW012', '客服主管', '0105', '02', '0009', 0, '业户服务', NULL, '2015-01-01', NULL),
    ('GW013', '客服主管', '0106', '02', NULL, 0, '业户服务', NULL, '2016-07-01', NULL),
    ('GW014', '经理', '0107', '01', NULL, 1, '负责安全保卫', NULL, '2015-01-01', '2023-12-31')
GO

-- Post assignments: current while 离岗日期 is empty
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES
    ('0001', 'GW001', 1, '2015-01-01', NULL),
    ('0002', 'GW002', 1, '2015-01-01', NULL),
    ('0002', 'GW004', 0, '2021-03-01', NULL),
    ('0003', 'GW003', 1, '2015-01-01', NULL),
    ('0004', 'GW008', 1, '2017-05-01', NULL),
    ('0005', 'GW005', 1, '2015-01-01', NULL),
    ('0006', 'GW006', 1, '2015-01-01', NULL),
    ('0007', 'GW007', 1, '2016-07-01', NULL),
    ('0008', 'GW010', 1, '2019-09-01', NULL),
    ('0009', 'GW011', 1, '2018-03-01', '2022-12-31'),
    ('0009', 'GW012', 1, '2023-01-01', NULL),
    ('0010', 'GW011', 1, '2023-01-01', NULL)
GO

-- Managed estates and the management offices that run them
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 商用物业) VALUES
    ('01', '阳光花园', '0105', 0),
    ('02', '翠湖苑', '0106', 0),
    ('03', '翠湖商业广场', '0106', 1)
GO

-- Permission groups with their company-file levels
INSERT INTO [Group] (GroupID, FileLevel) VALUES
    ('G01', 3),
    ('G02', 2),
    ('G03', 1),
    ('G04', 2)
GO

-- Menu items of each group (Popedom 1 enables the item, 0 disables it);
-- 公司领导 (G01, granted to 总经理 GW001) has the whole menu
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G01', 'QuenlorC', 1),
    ('G01', '办公', 1),
    ('G01', '工作日志', 1),
    ('G01', '工作日志阅处', 1),
    ('G01', '留言板', 1),
    ('G01', '员工考勤情况查看', 1),
    ('G01', '员工排班及出勤情况', 1),
    ('G01', '公司文件上传', 1),
    ('G01', '公司文件查询', 1),
    ('G01', '文件柜', 1),
    ('G01', '工作日志设置', 1),
    ('G01', '公共流转路径设置', 1),
    ('G01', '审批和会签', 1),
    ('G01', '报销单审批', 1),
    ('G01', '合同会签', 1),
    ('G01', '签报审批', 1),
    ('G01', '预算计划审批', 1),
    ('G01', '预算调整审批', 1),
    ('G01', '工资单审批', 1),
    ('G01', '工程立项审批', 1),
    ('G01', '签报处理', 1),
    ('G01', '减免签报', 1),
    ('G01', '收费标准调整签报', 1),
    ('G01', '业户更名签报', 1),
    ('G01', '签报查询', 1),
    ('G01', '考评处理', 1),
    ('G01', '组织考评', 1),
    ('G01', '被考评者小结输入', 1),
    ('G01', '考评数据输入', 1),
    ('G01', '考评结果显示', 1),
    ('G01', '考评结果排序', 1),
    ('G01', '考评结果综合排序', 1),
    ('G01', '考评意见', 1),
    ('G01', '考评平均分统计', 1),
    ('G01', '考评结果比较', 1),
    ('G01', '设置考评体系', 1),
    ('G01', '客观数据管理', 1),
    ('G01', '客观数据查询', 1),
    ('G01', '客观数据采集', 1),
    ('G01', '客观数据设置', 1),
    ('G01', '支出报销', 1),
    ('G01', '报销单填报', 1),
    ('G01', '报销审批查询', 1),
    ('G01', '费用分摊', 1),
    ('G02', 'QuenlorC', 1),
    ('G02', '办公', 1),
    ('G02', '公司文件查询', 1),
    ('G02', '审批和会签', 1),
    ('G02', '报销单审批', 1),
    ('G02', '支出报销', 1),
    ('G02', '报销单填报', 1),
    ('G03', 'QuenlorC', 1),
    ('G03', '办公', 1),
    ('G03', '公司文件查询', 1),
    ('G03', '公司文件上传', 0),
    ('G03', '支出报销', 1),
    ('G03', '报销单填报', 1),
    ('G04', '审批和会签', 1),
    ('G04', '支出报销', 1),
    ('G04', '报销审批查询', 1),
    ('G04', '费用分摊', 1)
GO

-- Groups granted to posts (授权 1 counts, 0 is a withdrawn grant)
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES
    ('G01', 'GW001', 1),
    ('G02', 'GW002', 1),
    ('G02', 'GW003', 1),
    ('G04', 'GW003', 1),
    ('G02', 'GW004', 1),
    ('G02', 'GW005', 1),
    ('G02', 'GW006', 1),
    ('G02', 'GW007', 1),
    ('G03', 'GW008', 1),
    ('G04', 'GW008', 1),
    ('G02', 'GW008', 0),
    ('G03', 'GW009', 1),
    ('G03', 'GW010', 1),
    ('G03', 'GW011', 1),
    ('G03', 'GW012', 1),
    ('G03', 'GW013', 1)
GO

-- Wider views by kind: 财务部 sees every department's claims; 人力资源部
-- sees the attendance of whole departments, GW002 of 总经理办公室 too
INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES
    ('报销单', '0102', NULL),
    ('人事', '0103', NULL),
    ('人事', '0101', 'GW002')
GO

-- Delegations: from 委托开始日期 (inclusive) to 委托结束日期 (exclusive)
INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES
    ('GW001', 'GW002', 'Quenlor', '2024-01-01', '2030-12-31'),
    ('GW003', 'GW008', '报销单审批', '2023-01-01', '2023-02-01')
GO

-- Settings by name
INSERT INTO 系统设置表 (名称, 值) VALUES
    ('文件撤回', '1'),
    ('减免签报字', 'JM'),
    ('更名签报字', 'GM'),
    ('收费标准调整签报字', 'TZ'),
    ('减免性质', '困难户减免'),
    ('减免性质', '空置房减免'),
    ('减免性质', '其他')
GO

-- Settings by code
INSERT INTO SystemSetup (Code, Value) VALUES
    ('自定义文件', '是'),
    ('行政回复意见无签名', '0')
GO

-- Stock approval phrases
INSERT INTO 个性化设置 (员工编号, 关联信息) VALUES
    ('0001', '同意'),
    ('0001', '同意，请按规定办理'),
    ('0001', '不同意，请补充材料后重新提交'),
    ('0003', '经审核，费用在预算内，同意'),
    ('0002', '已阅')
GO

-- A custom print format of 人力资源部: the staff list of one department.
-- The header query gives the department's name, the list query one row per
-- post assignment; the window that prints it passes the department code to
-- both and asks for assignments still open of staff still employed.
-- A4 portrait, millimetres: header band 45, rows of 8, bottom band 20.
INSERT INTO 自定义打印格式 (格式名称, 使用部门, 窗体名称, Sql, LSql, LOrder, 预览条件, 说明, PaperHeight, PaperWidth, 头部, 列表, 底部) VALUES
    ('部门员工名册', '0103 人力资源部', '部门员工名册',
     'SELECT 职能部门编号, 职能部门名称 FROM 职能部门new',
     'SELECT 员工档案.工号, 员工档案.姓名, 岗位信息new.岗位名称, 岗位员工new.入岗日期 FROM 岗位员工new INNER JOIN 员工档案 ON 员工档案.工号 = 岗位员工new.员工代号 INNER JOIN 岗位信息new ON 岗位信息new.岗位代号 = 岗位员工new.岗位代号',
     NULL, NULL, '部门在岗员工名册：表头取部门名称，列表取在岗员工及其岗位', 297, 210, 45, 8, 20)
GO

-- Its items, drawn in this order. 线段: 字体 is the style number, 字号 the
-- width number; 列表线段 the other way round.
INSERT INTO 自定义打印格式详细 (格式ID, 类别, 名称, T, L, W, H, 字体, 字号, 粗体, 斜体, 下划线, 删除线, 换行, 行间距, FormatString, 对齐, 内容)
SELECT f.ID, d.类别, d.名称, d.T, d.L, d.W, d.H, d.字体, d.字号, d.粗体, 0, 0, 0, 0, 1, d.FormatString, d.对齐, d.内容
FROM 自定义打印格式 f CROSS JOIN (
    SELECT 1 AS n, '文字' AS 类别, '标题' AS 名称, 8 AS T, 0 AS L, 190 AS W, 0 AS H, '黑体' AS 字体, '16' AS 字号, 1 AS 粗体, '' AS FormatString, 2 AS 对齐, '部门员工名册' AS 内容
    UNION ALL SELECT 2, '文字', '部门标签', 24, 10, 15, 0, '宋体', '10.5', 0, NULL, 0, '部门：'
    UNION ALL SELECT 3, '字段', '部门名称', 24, 25, 80, 0, '宋体', '10.5', 0, NULL, 0, '职能部门名称'
    UNION ALL SELECT 4, '文字', '时间标签', 24, 110, 20, 0, '宋体', '10.5', 0, NULL, 0, '打印时间：'
    UNION ALL SELECT 5, '时间', '打印时间', 24, 130, 60, 0, '宋体', '10.5', 0, 'yyyy-mm-dd hh:nn', 1, NULL
    UNION ALL SELECT 6, '线段', '表格顶线', 45, 10, 190, 45, '1', '0.25', 0, NULL, 0, NULL
    UNION ALL SELECT 7, '文字', '序号栏', 39, 10, 15, 0, '宋体', '10.5', 1, NULL, 2, '序号'
    UNION ALL SELECT 8, '文字', '工号栏', 39, 30, 25, 0, '宋体', '10.5', 1, NULL, 0, '工号'
    UNION ALL SELECT 9, '文字', '姓名栏', 39, 60, 30, 0, '宋体', '10.5', 1, NULL, 0, '姓名'
    UNION ALL SELECT 10, '文字', '岗位栏', 39, 95, 50, 0, '宋体', '10.5', 1, NULL, 0, '岗位'
    UNION ALL SELECT 11, '文字', '入岗日期栏', 39, 150, 35, 0, '宋体', '10.5', 1, NULL, 0, '入岗日期'
    UNION ALL SELECT 12, '列表线段', '行线', 8, 10, 190, 8, '0.25', '1', 0, NULL, 0, NULL
    UNION ALL SELECT 13, '列表线段', '左边线', 0, 10, 10, 8, '0.25', '1', 0, NULL, 0, NULL
    UNION ALL SELECT 14, '列表线段', '右边线', 0, 190, 190, 8, '0.25', '1', 0, NULL, 0, NULL
    UNION ALL SELECT 15, '序号', '序号', 2, 10, 15, 0, '宋体', '10.5', 0, NULL, 2, NULL
    UNION ALL SELECT 16, '列表字段', '工号', 2, 30, 25, 0, '宋体', '10.5', 0, NULL, 0, '工号'
    UNION ALL SELECT 17, '列表字段', '姓名', 2, 60, 30, 0, '宋体', '10.5', 0, NULL, 0, '姓名'
    UNION ALL SELECT 18, '列表字段', '岗位', 2, 95, 50, 0, '宋体', '10.5', 0, NULL, 0, '岗位名称'
    UNION ALL SELECT 19, '列表字段', '入岗日期', 2, 150, 35, 0, '宋体', '10.5', 0, 'yyyy-mm-dd', 0, '入岗日期'
    UNION ALL SELECT 20, '底部线段', '页脚线', 4, 10, 190, 4, '1', '0.25', 0, NULL, 0, NULL
    UNION ALL SELECT 21, '底部页码', '页码', 8, 10, 90, 0, '宋体', '9', 0, '第0页', 0, NULL
    UNION ALL SELECT 22, '底部页数', '页数', 8, 100, 90, 0, '宋体', '9', 0, '共0页', 1, NULL
) d
WHERE f.格式名称 = '部门员工名册' AND f.使用部门 = '0103 人力资源部'
ORDER BY d.n
GO

-- Document names with route rules: 请示报告 is an approval document that
-- starts with the drafter's head of department and then goes to finance and
-- the general manager; 工作联系单 travels to all its steps at once and may
-- be changed; 会议纪要 has a fixed route and no head-of-department step
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 印章名称, 审批文件, 公用, 修改路径, 部门主管审批, 撤消日期) VALUES
    ('QS01', '请示报告', '01', '多级', 0, 0, NULL, 1, 1, 1, 1, NULL),
    ('LX01', '工作联系单', '01', '单级', 0, 0, NULL, 0, 1, 1, 0, NULL),
    ('JY01', '会议纪要', '02', '多级', 0, 1, NULL, 0, 1, 0, 0, NULL)
GO
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 需要回复) VALUES
    ('QS01', '0102', 'GW003', 1, 1),
    ('QS01', '01', 'GW001', 2, 1),
    ('LX01', '0104', 'GW005', 1, 1),
    ('LX01', '0105', 'GW006', 2, 0),
    ('LX01', '0106', 'GW007', 3, 0),
    ('JY01', '0101', 'GW002', 1, 1),
    ('JY01', '01', 'GW001', 2, 0)
GO

-- More stock approval phrases, of 陈静 (工程部经理)
INSERT INTO 个性化设置 (员工编号, 关联信息) VALUES
    ('0005', '情况属实，同意报销'),
    ('0005', '请附上维修单后再报')
GO

-- The countersign route of contract HT2024-001, three steps one after
-- another: 财务部经理, 总经理办公室主任, then 总经理, who holds the veto
INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转) VALUES
    ('HT2024-001', 1, '0102', 'GW003', 0, 0),
    ('HT2024-001', 2, '0101', 'GW002', 0, 0),
    ('HT2024-001', 3, '01', 'GW001', 1, 0)
GO

-- Saved routing paths: the common path 费用审批 (step by step: 财务部经理,
-- then 总经理) and 杨磊's own path 维修协调 (parallel: 工程部经理 and
-- 翠湖苑管理处 客服主管, which is vacant)
INSERT INTO XZ自定义流转路径设置 (工号, 路径名称, 单级) VALUES
    ('00000000', '费用审批', 0),
    ('0006', '维修协调', 1)
GO
INSERT INTO XZ自定义流转路径详细 (LJID, 序号, 部门编号, 部门名称, 岗位编号, 岗位名称, 审批人, 审批人Eng)
SELECT p.ID, s.序号, s.部门编号, s.部门名称, s.岗位编号, s.岗位名称, s.审批人, s.审批人Eng
FROM XZ自定义流转路径设置 p INNER JOIN (
    SELECT '00000000' AS 工号, '费用审批' AS 路径名称, 1 AS 序号, '0102' AS 部门编号, '财务部' AS 部门名称,
           'GW003' AS 岗位编号, '经理' AS 岗位名称, '李娜' AS 审批人, 'Li Na' AS 审批人Eng
    UNION ALL SELECT '00000000', '费用审批', 2, '01', '总公司', 'GW001', '总经理', '张伟', 'Zhang Wei'
    UNION ALL SELECT '0006', '维修协调', 1, '0104', '工程部', 'GW005', '经理', '陈静', 'Chen Jing'
    UNION ALL SELECT '0006', '维修协调', 2, '0106', '翠湖苑管理处', 'GW013', '客服主管', NULL, NULL
) s ON p.工号 = s.工号 AND p.路径名称 = s.路径名称
ORDER BY s.工号, s.序号
GO

-- Document types and urgency levels
INSERT INTO XZ文件类型 (类型编号, 类型名称, 终止日期) VALUES
    ('01', '行政公文', NULL),
    ('02', '会议文件', NULL)
GO
INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES
    ('普通', 7, NULL, NULL, 1),
    ('急', 3, NULL, NULL, 2),
    ('特急', 1, NULL, NULL, 3)
GO

-- Documents on the desks of 张伟 (0001, GW001), 王芳 (0002, GW002 and
-- GW004, and GW001 by delegation) and 杨磊 (0006, GW006):
--   a notice (never expires, with an attachment) and an announcement (until
--   2030), both answered by some and still live;
--   requests for approval: 外墙维修 (with an attachment) and 检测设备 wait at
--   GW001, 客服人员 at GW004, 保洁设备 and 水泵 (a copy) at GW006, and the
--   first-quarter report waits at GW002 for its seal;
--   a work contact sheet to read at GW006, GW007 and GW001;
--   an announcement that expired at the end of 2024 shows on no desk.
INSERT INTO XZ文件记录 (编号, 文头, 年, 月, 日, 流水号, 文件类型, 审批文件, 是否通知, 是否公告, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 是否回复, 是否作废, 是否发送, 是否结束, 拟稿人, 拟稿日期, 紧急程度, 到期日期, 印章名称, 流转类型, 允许修改, CzyDH, updatedate, 发送日期) VALUES
    ('总办202503-0001', '总办', 2025, 3, 20, 1, '自定义文件', 0, 1, 0, '关于2025年清明节放假安排的通知', 'RTF', NULL, NULL, '0101', 'GW002', 0, 0, 1, 0, '0002', '2025-03-20', '普通', NULL, NULL, '单级', 0, '0002', '2025-03-20 10:12:00', '2025-03-20 10:12:00'),
    ('总办202503-0002', '总办', 2025, 3, 21, 2, '自定义文件', 0, 0, 1, '关于启用新版办公系统的公告', 'RTF', NULL, NULL, '0101', 'GW002', 0, 0, 1, 0, '0002', '2025-03-21', '普通', '2030-12-31', NULL, '单级', 0, '0002', '2025-03-21 09:30:00', '2025-03-21 09:30:00'),
    ('阳光202503-0001', '阳光', 2025, 3, 17, 1, 'QS01', 1, 0, 0, '关于阳光花园外墙维修的请示', 'RTF', NULL, NULL, '0105', 'GW006', 0, 0, 1, 0, '0006', '2025-03-17', '急', NULL, NULL, '多级', 0, '0006', '2025-03-17 15:02:00', '2025-03-17 15:02:00'),
    ('工程202503-0001', '工程', 2025, 3, 19, 1, 'QS01', 1, 0, 0, '关于购置维修检测设备的请示', 'RTF', NULL, NULL, '0104', 'GW005', 0, 0, 1, 0, '0005', '2025-03-19', '普通', NULL, NULL, '多级', 0, '0005', '2025-03-19 10:40:00', '2025-03-19 10:40:00'),
    ('阳光202503-0002', '阳光', 2025, 3, 22, 2, 'QS01', 1, 0, 0, '关于增补客服人员编制的请示', 'RTF', NULL, NULL, '0105', 'GW006', 0, 0, 1, 0, '0006', '2025-03-22', '普通', NULL, NULL, '多级', 0, '0006', '2025-03-22 11:20:00', '2025-03-22 11:20:00'),
    ('翠湖202503-0001', '翠湖', 2025, 3, 23, 1, 'QS01', 1, 0, 0, '关于两处管理处共用保洁设备的请示', 'RTF', NULL, NULL, '0106', 'GW007', 0, 0, 1, 0, '0007', '2025-03-23', '普通', NULL, NULL, '多级', 0, '0007', '2025-03-23 15:40:00', '2025-03-23 15:40:00'),
    ('工程202503-0002', '工程', 2025, 3, 24, 2, 'QS01', 1, 0, 0, '关于更换阳光花园二次供水水泵的请示', 'RTF', NULL, NULL, '0104', 'GW005', 0, 0, 1, 0, '0005', '2025-03-24', '特急', NULL, NULL, '多级', 0, '0005', '2025-03-24 08:50:00', '2025-03-24 08:50:00'),
    ('财务202503-0001', '财务', 2025, 3, 18, 1, 'QS01', 1, 0, 0, '关于2025年第一季度费用预算执行情况的报告', 'RTF', NULL, NULL, '0102', 'GW003', 0, 0, 1, 0, '0003', '2025-03-18', '普通', NULL, '公司公章', '多级', 0, '0003', '2025-03-18 16:00:00', '2025-03-18 16:00:00'),
    ('工程202503-0003', '工程', 2025, 3, 25, 3, 'LX01', 0, 0, 0, '工作联系单：二次供水水箱清洗安排', 'RTF', NULL, NULL, '0104', 'GW005', 0, 0, 1, 0, '0005', '2025-03-25', '急', NULL, NULL, '单级', 0, '0005', '2025-03-25 08:45:00', '2025-03-25 08:45:00'),
    ('总办202412-0005', '总办', 2024, 12, 2, 5, '自定义文件', 0, 0, 1, '关于2024年度消防检查的公告', 'RTF', NULL, NULL, '0101', 'GW002', 0, 0, 1, 0, '0002', '2024-12-02', '普通', '2024-12-31', NULL, '单级', 0, '0002', '2024-12-02 09:00:00', '2024-12-02 09:00:00')
GO
INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, 查阅人, 回复日期, 回复内容, 是否同意, 盖章环节, 公开, 统一回复)
SELECT d.UniqueID, s.部门, s.岗位, s.顺序, NULL, s.是否主送, s.送达时间, s.是否查阅, s.查阅人, s.回复日期, s.回复内容, s.是否同意, s.盖章环节, 0, 0
FROM XZ文件记录 d INNER JOIN (
    SELECT '总办202503-0001' AS 编号, '01' AS 部门, 'GW001' AS 岗位, 0 AS 顺序, 0 AS 是否主送, '2025-03-20 10:12:00' AS 送达时间, 0 AS 是否查阅, NULL AS 查阅人, NULL AS 回复日期, NULL AS 回复内容, NULL AS 是否同意, 0 AS 盖章环节
    UNION ALL SELECT '总办202503-0001', '0102', 'GW003', 0, 0, '2025-03-20 10:12:00', 1, '0003', '2025-03-20 14:05:00', '已阅', NULL, 0
    UNION ALL SELECT '总办202503-0001', '0104', 'GW005', 0, 0, '2025-03-20 10:12:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0001', '0105', 'GW006', 0, 0, '2025-03-20 10:12:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0001', '0106', 'GW007', 0, 0, '2025-03-20 10:12:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0002', '01', 'GW001', 0, 0, '2025-03-21 09:30:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0002', '0102', 'GW003', 0, 0, '2025-03-21 09:30:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0002', '0104', 'GW005', 0, 0, '2025-03-21 09:30:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202503-0002', '0105', 'GW006', 0, 0, '2025-03-21 09:30:00', 1, '0006', '2025-03-21 13:10:00', '收到，已在管理处内部传达', NULL, 0
    UNION ALL SELECT '总办202503-0002', '0106', 'GW007', 0, 0, '2025-03-21 09:30:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '阳光202503-0001', '0102', 'GW003', 1, 1, '2025-03-17 15:02:00', 1, '0003', '2025-03-18 16:25:00', '费用在年度维修预算内，同意', 1, 0
    UNION ALL SELECT '阳光202503-0001', '01', 'GW001', 2, 1, '2025-03-18 16:25:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '工程202503-0001', '0102', 'GW003', 1, 1, '2025-03-19 10:40:00', 1, '0003', '2025-03-20 09:15:00', '同意', 1, 0
    UNION ALL SELECT '工程202503-0001', '01', 'GW001', 2, 1, '2025-03-20 09:15:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '阳光202503-0002', '0103', 'GW004', 1, 1, '2025-03-22 11:20:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '翠湖202503-0001', '0105', 'GW006', 1, 1, '2025-03-23 15:40:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '工程202503-0002', '0105', 'GW006', 1, 0, '2025-03-24 08:50:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '工程202503-0002', '01', 'GW001', 1, 1, '2025-03-24 08:50:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '财务202503-0001', '01', 'GW001', 1, 1, '2025-03-18 16:00:00', 1, '0001', '2025-03-19 17:30:00', '同意', 1, 0
    UNION ALL SELECT '财务202503-0001', '0101', 'GW002', -1, 1, '2025-03-19 17:30:00', 0, NULL, NULL, NULL, NULL, 1
    UNION ALL SELECT '工程202503-0003', '0105', 'GW006', 0, 1, '2025-03-25 08:45:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '工程202503-0003', '0106', 'GW007', 0, 0, '2025-03-25 08:45:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '工程202503-0003', '01', 'GW001', 0, 0, '2025-03-25 08:45:00', 0, NULL, NULL, NULL, NULL, 0
    UNION ALL SELECT '总办202412-0005', '01', 'GW001', 0, 0, '2024-12-02 09:00:00', 1, '0001', '2024-12-02 11:00:00', '已阅', NULL, 0
    UNION ALL SELECT '总办202412-0005', '0105', 'GW006', 0, 0, '2024-12-02 09:00:00', 1, '0006', '2024-12-03 08:30:00', '已阅', NULL, 0
) s ON d.编号 = s.编号
ORDER BY s.送达时间, s.岗位
GO
INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 原附件ID, 修订附件ID, 模板附件, 编辑人, CzyDH, updatedate)
SELECT d.UniqueID, s.附件标题, s.扩展名, NULL, NULL, NULL, 0, d.拟稿人, d.拟稿人, d.发送日期
FROM XZ文件记录 d INNER JOIN (
    SELECT '总办202503-0001' AS 编号, '清明节值班安排表' AS 附件标题, 'xlsx' AS 扩展名
    UNION ALL SELECT '阳光202503-0001', '外墙维修报价单', 'pdf'
    UNION ALL SELECT '阳光202503-0001', '外墙现状照片', 'jpg'
) s ON d.编号 = s.编号
GO
-- Sign-off drafting: 阳光花园 (01) has the buildings 9栋 and 10栋, 翠湖苑 (02)
-- 1号楼. Room 101 of 9栋 had an earlier household that moved out (迁出).
INSERT INTO 楼表 (L_ID, 管理处, 地址1, 字1, 地址2, 字2, 地址3, 字3, 地址4, 字4) VALUES
    (1, '01', '10', '栋', NULL, NULL, NULL, NULL, NULL, NULL),
    (2, '01', '9', '栋', NULL, NULL, NULL, NULL, NULL, NULL),
    (3, '02', '1', '号楼', NULL, NULL, NULL, NULL, NULL, NULL)
GO
INSERT INTO 室表 (S_ID, L_ID, 室, 字, 建筑面积, 房屋性质) VALUES
    (101, 2, '101', '室', 89.5, '01'),
    (102, 2, '1001', '室', 120, '01'),
    (103, 2, '102', '室', 89.5, '01'),
    (201, 1, '101', '室', 95, '01'),
    (202, 1, '201', '室', 95, '02'),
    (301, 3, '101', '室', 110, '01'),
    (302, 3, '102', '室', 110, '01')
GO
INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明) VALUES
    (1000, 101, '钱多多', '迁出'),
    (1001, 101, '刘一', '新进户'),
    (1002, 102, '陈二', '新进户'),
    (1003, 103, '张三', '新进户'),
    (1004, 201, '李四', '新进户'),
    (1005, 202, '王五', '新进户'),
    (1006, 301, '赵六', '新进户'),
    (1007, 302, '孙七', '新进户')
GO
INSERT INTO SETUPSFXM (DH, XM, 收费类别) VALUES
    ('01', '物业管理费', '日常收费'),
    ('02', '公摊水电费', '日常收费'),
    ('03', '停车费', '日常收费'),
    ('09', '装修押金', '临时收费')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES
    ('01', '住宅'),
    ('02', '商铺')
GO
-- Fee standards: Histroy 0 is the current one
INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, Histroy, StDate) VALUES
    (1000, '01', 90, 90, 1, '2020-01-01'),
    (1001, '01', 90, 90, 1, '2020-01-01'),
    (1001, '01', 100, 80, 0, '2024-01-01'),
    (1001, '03', 150, 150, 0, '2024-01-01'),
    (1002, '01', 134.4, 134.4, 0, '2024-01-01'),
    (1003, '01', 100, 100, 0, '2024-01-01'),
    (1004, '01', 106.5, 106.5, 0, '2024-01-01'),
    (1004, '03', 150, 150, 0, '2024-01-01'),
    (1005, '01', 190, 190, 0, '2024-01-01'),
    (1006, '01', 132, 132, 0, '2024-01-01'),
    (1007, '01', 132, 132, 0, '2024-01-01')
GO
-- This year's ({Y}) monthly bills from the current standards: January to
-- August paid on the 15th, September to December still open
INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ, FWXZ_DH, ZJ_BZ)
SELECT d.ZH_ID, d.DH, m.CNY, d.JE,
       CASE WHEN m.CNY <= '{Y}08' THEN m.SK ELSE NULL END, s.房屋性质, NULL
FROM WYDJ d
INNER JOIN 业主表 h ON h.ZH_ID = d.ZH_ID
INNER JOIN 室表 s ON s.S_ID = h.S_ID
CROSS JOIN (
    SELECT '{Y}01' AS CNY, '{Y}-01-15' AS SK
    UNION ALL SELECT '{Y}02', '{Y}-02-15'
    UNION ALL SELECT '{Y}03', '{Y}-03-15'
    UNION ALL SELECT '{Y}04', '{Y}-04-15'
    UNION ALL SELECT '{Y}05', '{Y}-05-15'
    UNION ALL SELECT '{Y}06', '{Y}-06-15'
    UNION ALL SELECT '{Y}07', '{Y}-07-15'
    UNION ALL SELECT '{Y}08', '{Y}-08-15'
    UNION ALL SELECT '{Y}09', NULL
    UNION ALL SELECT '{Y}10', NULL
    UNION ALL SELECT '{Y}11', NULL
    UNION ALL SELECT '{Y}12', NULL
) m
WHERE d.Histroy = 0 AND h.说明 = '新进户'
GO

-- Sign-off approval routes of the estate offices (department category 03):
-- a waiver goes to 财务部经理 and then to 总经理, a rename to 总经理办公室主任
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类型名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES
    ('QB01', '管理处减免签报', '减免签报', '减免签报', '03', '2020-01-01', NULL),
    ('QB02', '管理处更名签报', '更名签报', '更名签报', '03', '2020-01-01', NULL)
GO
INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES
    ('QB01', 1, '0102', 'GW003'),
    ('QB01', 2, '01', 'GW001'),
    ('QB02', 1, '0101', 'GW002')
GO

-- The estate offices' drafters: 杨磊 (GW006) and 周杰 (GW012) for 阳光花园,
-- 赵敏 (GW007) for 翠湖苑
INSERT INTO [Group] (GroupID, FileLevel) VALUES
    ('G05', 1)
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G05', '签报处理', 1),
    ('G05', '减免签报', 1),
    ('G05', '业户更名签报', 1)
GO
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES
    ('G05', 'GW006', 1),
    ('G05', 'GW007', 1),
    ('G05', 'GW012', 1)
GO

-- 周杰's sign-offs, one in each state: not submitted (C), in approval (S),
-- approved and waiting to be applied (W, a waiver and a rename), not
-- approved (T), applied (J) and voided (Z)
INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 类型详细, 部门编号, 管理处, 签报事由, 用户代号, 拟稿人, 拟稿日期, 提交日期, 作废, 结束, 数据修改日期, 审批日期, 同意修改, 处理人, 签报性质) VALUES
    ('JM2026-00000001', 1, '9栋101室  [刘一]', '减免签报', '一次性减免', '03', '01', '业户长期出差，房屋空置', '0009', '周杰', '2026-11-20', NULL, 0, 0, NULL, NULL, NULL, NULL, '空置房减免'),
    ('JM2026-00000002', 2, '9栋102室  [张三]', '减免签报', '一次性减免', '03', '01', '管道维修期间无法入住', '0009', '周杰', '2026-11-02', '2026-11-03', 0, 0, NULL, NULL, NULL, NULL, '其他'),
    ('JM2026-00000003', 3, '10栋101室  [李四]', '减免签报', '长期减免', '03', '01', '低保家庭', '0009', '周杰', '2026-10-10', '2026-10-11', 0, 0, NULL, '2026-10-20', 1, NULL, '困难户减免'),
    ('GM2026-00000004', 4, '9栋1001室  [陈二]', '更名签报', NULL, '03', '01', '房屋过户', '0009', '周杰', '2026-10-12', '2026-10-13', 0, 0, NULL, '2026-10-21', 1, NULL, NULL),
    ('JM2026-00000005', 5, '10栋201室  [王五]', '减免签报', '一次性减免', '03', '01', '商铺装修', '0009', '周杰', '2026-09-01', '2026-09-02', 0, 0, NULL, '2026-09-10', 0, NULL, '其他'),
    ('JM2026-00000006', 6, '9栋101室  [刘一]', '减免签报', '一次性减免', '03', '01', '漏水损失补偿', '0009', '周杰', '2026-06-01', '2026-06-02', 0, 1, '2026-06-20', '2026-06-15', 1, '周杰', '其他'),
    ('GM2026-00000007', 7, '9栋102室  [张三]', '更名签报', NULL, '03', '01', '姓名录入有误', '0009', '周杰', '2026-08-05', NULL, 1, 0, NULL, NULL, NULL, NULL, NULL)
GO
INSERT INTO 签报减免信息 (文号, ZH_ID, 项目代号, 项目名称, 标准金额, OLD应收金额, 应收金额, 减免方式, 减免开始日期, 减免结束日期, 减免金额, 减免日期) VALUES
    ('JM2026-00000001', 1001, '01', '物业管理费', NULL, 320, 160, NULL, '2026-09-01', '2026-12-01', 160, '2026-11-20'),
    ('JM2026-00000002', 1003, '01', '物业管理费', NULL, 200, 100, NULL, '2026-09-01', '2026-10-01', 100, '2026-11-02'),
    ('JM2026-00000003', 1004, '01', '物业管理费', 106.5, 106.5, 50, '减免(增加)', NULL, NULL, NULL, '2026-10-10'),
    ('JM2026-00000005', 1005, '01', '物业管理费', NULL, 380, 190, NULL, '2026-09-01', '2026-10-01', 190, '2026-09-01'),
    ('JM2026-00000006', 1001, '01', '物业管理费', NULL, 160, 80, NULL, '2026-05-01', '2026-06-01', 80, '2026-06-01')
GO
INSERT INTO 签报更名信息 (文号, S_ID, 原业户姓名, 现业户姓名, 更改日期, updatedate, CzyDH) VALUES
    ('GM2026-00000004', 102, '陈二', '陈贰', '2026-10-12', '2026-10-12', '0009'),
    ('GM2026-00000007', 103, '张三', '张叁', '2026-08-05', '2026-08-05', '0009')
GO
INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序, 审批人, 意见, 日期, 同意, 附加流程) VALUES
    ('JM2026-00000002', '0102', 'GW003', 1, 1, NULL, NULL, NULL, NULL, NULL),
    ('JM2026-00000003', '0102', 'GW003', 1, 1, '李娜', '情况属实', '2026-10-15 10:20:00', 1, NULL),
    ('JM2026-00000003', '01', 'GW001', 2, 2, '张伟', '同意', '2026-10-20 09:00:00', 1, NULL),
    ('GM2026-00000004', '0101', 'GW002', 1, 1, '王芳', '同意更名', '2026-10-21 14:30:00', 1, NULL),
    ('JM2026-00000005', '0102', 'GW003', 1, 1, '李娜', '商铺不在减免范围', '2026-09-10 11:00:00', 0, NULL),
    ('JM2026-00000006', '0102', 'GW003', 1, 1, '李娜', '同意', '2026-06-10 10:00:00', 1, NULL),
    ('JM2026-00000006', '01', 'GW001', 2, 2, '张伟', '同意', '2026-06-15 16:00:00', 1, NULL)
GO

-- Sign-off approval: 总经理办公室主任 (GW002) and 财务部经理 (GW003) answer
-- sign-off steps; 总经理 (GW001) has the whole menu already
INSERT INTO [Group] (GroupID, FileLevel) VALUES
    ('G06', 2)
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G06', '审批和会签', 1),
    ('G06', '签报审批', 1)
GO
INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES
    ('G06', 'GW002', 1),
    ('G06', 'GW003', 1)
GO
-- Fee-standard adjustments of the estate offices: 财务部经理, then 总经理
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类型名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES
    ('QB03', '管理处收费标准调整签报', '收费标准调整签报', '收费标准调整签报', '03', '2020-01-01', NULL)
GO
INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES
    ('QB03', 1, '0102', 'GW003'),
    ('QB03', 2, '01', 'GW001')
GO
-- 赵敏's sign-offs of 翠湖苑 in approval: a rename waiting at 王芳 (GW002),
-- and a fee-standard adjustment of 1号楼 that 李娜 agreed; 总经理 张伟
-- asked 工程部经理 陈静 first, who answered, so it now waits at GW001
INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 类型详细, 部门编号, 管理处, 签报事由, 用户代号, 拟稿人, 拟稿日期, 提交日期, 作废, 结束, 收费项目, 调整日期, 计算方式, 精度) VALUES
    ('GM2026-00000008', 8, '1号楼101室  [赵六]', '更名签报', NULL, '03', '02', '房屋买卖过户', '0007', '赵敏', '2026-11-26', '2026-11-27', 0, 0, NULL, NULL, NULL, NULL),
    ('TZ2026-00000009', 9, '1号楼物业管理费标准调整', '收费标准调整', NULL, '03', '02', '电梯更新后物业服务成本上涨，拟调整1号楼物业管理费标准', '0007', '赵敏', '2026-11-20', '2026-11-21', 0, 0, '01', '2027-01-01', '按面积', '0.01')
GO
INSERT INTO 签报更名信息 (文号, S_ID, 原业户姓名, 现业户姓名, 更改日期, updatedate, CzyDH) VALUES
    ('GM2026-00000008', 301, '赵六', '钱八', '2026-11-26', '2026-11-26', '0007')
GO
INSERT INTO 日常收费标准调整签报明细 (签报编号, S_ID, 原金额, 新金额, 差额, 单价, 分等标准) VALUES
    ('TZ2026-00000009', 302, 132, 143, 11, 1.3, '一级'),
    ('TZ2026-00000009', 301, 132, 143, 11, 1.3, '一级')
GO
INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序, 审批人, 意见, 日期, 同意, 附加流程) VALUES
    ('GM2026-00000008', '0101', 'GW002', 1, 1, NULL, NULL, NULL, NULL, NULL),
    ('TZ2026-00000009', '0102', 'GW003', 1, 1, '李娜', '调整幅度合理，同意', '2026-11-24 09:30:00', 1, NULL),
    ('TZ2026-00000009', '01', 'GW001', 3, 2, NULL, NULL, NULL, NULL, 0),
    ('TZ2026-00000009', '0104', 'GW005', 2, 2, '陈静', '电梯维保合同已续签，成本上涨属实', '2026-11-25 15:10:00', 1, 1)
GO
-- 吴刚's (工程部) claims, all still new: two ordinary claims with lines on
-- 660201 and 660203, the first line carrying an invoice with its picture and
-- a PDF; and a material-purchase claim paying two purchase-order lines (one
-- plan of the first line paid twice, one plan of the second not paid yet).
INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型, 报销费用类别, 付款方式, 报销单类型, 报批日期, 审批通过, 作废日期, 金额, 出纳退回, 一事一报, CzyDH, updatedate) VALUES
    ('2026-0104-000001', 1, '0104', '02', '吴刚', '吴刚', '2026-12-01', '预算', '办公费', '现金', NULL, NULL, NULL, NULL, 680, 0, 0, '0010', '2026-12-01'),
    ('2026-0104-000002', 2, '0104', '02', '吴刚', '吴刚', '2026-12-03', '非预算', '差旅费', '转帐', NULL, NULL, NULL, NULL, 1200, 0, 0, '0010', '2026-12-03'),
    ('2026-0104-000003', 3, '0104', '02', '吴刚', '吴刚', '2026-12-05', '预算', '材料费', '转帐', '物资采购', NULL, NULL, NULL, 3500, 0, 0, '0010', '2026-12-05')
GO
INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH, updatedate) VALUES
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'), '660201', '办公用品', 480, '0010', '2026-12-01'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'), '660203', '打印耗材', 200, '0010', '2026-12-01'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000002'), '660203', '维修差旅', 1200, '0010', '2026-12-03'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'), '660201', '维修材料', 3500, '0010', '2026-12-05')
GO
INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 附件数量, 票据编号, 签报号, 合同编号, 备注, CzyDH, updatedate) VALUES
    ((SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = '办公用品'), '发票', 480, 2, 'FP20261201', NULL, NULL, '办公用品发票', '0010', '2026-12-01')
GO
INSERT INTO 报销附件图片 (附件ID, J图片, J图标, 后缀) VALUES
    ((SELECT MIN(ID) FROM 报销附件 WHERE 票据编号 = 'FP20261201'), 0xFFD8FFE000104A46494600010100000100010000FFDB0043000C08090A09070C0A090A0D0C0C0E111D131110101123191B151D2A252C2B292528282E3442382E313F3228283A4E3A3F44474A4B4A2D37515751485642494A47FFDB0043010C0D0D110F1122131322473028304747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747FFC0001108000C001003012200021101031101FFC4001500010100000000000000000000000000000005FFC40014100100000000000000000000000000000000FFC4001501010100000000000000000000000000000506FFC40014110100000000000000000000000000000000FFDA000C03010002110311003F0098008583FFD9, 0xFFD8FFE000104A46494600010100000100010000FFDB0043000C08090A09070C0A090A0D0C0C0E111D131110101123191B151D2A252C2B292528282E3442382E313F3228283A4E3A3F44474A4B4A2D37515751485642494A47FFDB0043010C0D0D110F1122131322473028304747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747FFC00011080006000803012200021101031101FFC4001500010100000000000000000000000000000005FFC40014100100000000000000000000000000000000FFC4001501010100000000000000000000000000000506FFC40014110100000000000000000000000000000000FFDA000C03010002110311003F0098008583FFD9, 'Jpg'),
    ((SELECT MIN(ID) FROM 报销附件 WHERE 票据编号 = 'FP20261201'), 0x255044462D312E310A312030206F626A3C3C2F547970652F436174616C6F672F50616765732032203020523E3E656E646F626A0A322030206F626A3C3C2F547970652F50616765732F4B6964735B33203020525D2F436F756E7420313E3E656E646F626A0A332030206F626A3C3C2F547970652F506167652F506172656E742032203020522F4D65646961426F785B30203020323030203130305D3E3E656E646F626A0A747261696C65723C3C2F526F6F742031203020523E3E0A2525454F460A, NULL, 'pdf')
GO
INSERT INTO KC采购单 (采购单编号) VALUES
    ('CG2026-0001'),
    ('CG2026-0002')
GO
INSERT INTO KC采购单清单 (采购单ID, 物品编号, 名称, 单位, 采购数量, 采购单价, 金额) VALUES
    ((SELECT ID FROM KC采购单 WHERE 采购单编号 = 'CG2026-0001'), 'WP001', '水泥', '袋', 100, 30, 3000),
    ((SELECT ID FROM KC采购单 WHERE 采购单编号 = 'CG2026-0002'), 'WP002', '角阀', '个', 50, 20, 1000)
GO
INSERT INTO KC采购付款计划 (采购单清单ID, 计划日期, 计划金额, 已付金额) VALUES
    ((SELECT MIN(ID) FROM KC采购单清单 WHERE 物品编号 = 'WP001'), '2026-11-30', 3000, 3000),
    ((SELECT MIN(ID) FROM KC采购单清单 WHERE 物品编号 = 'WP002'), '2026-12-10', 500, 500),
    ((SELECT MIN(ID) FROM KC采购单清单 WHERE 物品编号 = 'WP002'), '2026-12-31', 500, 0)
GO
INSERT INTO KC采购付款记录 (计划ID, 报销单ID, 付款日期, 金额, 发票编号, 供应商, 处理结果) VALUES
    ((SELECT MIN(ID) FROM KC采购付款计划 WHERE 计划日期 = '2026-11-30'), (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'), '2026-12-05', 2000, 'FP-HT-01', '恒通建材', NULL),
    ((SELECT MIN(ID) FROM KC采购付款计划 WHERE 计划日期 = '2026-11-30'), (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'), '2026-12-05', 1000, 'FP-HT-02', '恒通建材', NULL),
    ((SELECT MIN(ID) FROM KC采购付款计划 WHERE 计划日期 = '2026-12-10'), (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'), '2026-12-05', 500, 'FP-LD-01', '联达五金', NULL)
GO

-- 周杰's one-off waiver of three open months of 张三's management fee,
-- approved and waiting to be applied
INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 类型详细, 部门编号, 管理处, 签报事由, 用户代号, 拟稿人, 拟稿日期, 提交日期, 作废, 结束, 数据修改日期, 审批日期, 同意修改, 处理人, 签报性质) VALUES
    ('JM2026-00000010', 10, '9栋102室  [张三]', '减免签报', '一次性减免', '03', '01', '楼上漏水三个月无法入住', '0009', '周杰', '2026-11-25', '2026-11-26', 0, 0, NULL, '2026-11-30', 1, NULL, '其他')
GO
INSERT INTO 签报减免信息 (文号, ZH_ID, 项目代号, 项目名称, 标准金额, OLD应收金额, 应收金额, 减免方式, 减免开始日期, 减免结束日期, 减免金额, 减免日期) VALUES
    ('JM2026-00000010', 1003, '01', '物业管理费', NULL, 300, 200, NULL, '2026-09-01', '2026-11-01', 100, '2026-11-25')
GO
-- Fee-standard adjustments of 阳光花园's rooms: room 101 was adjusted twice
-- for the management fee, room 103 later also for the shared utilities
INSERT INTO WYZJ_TZ (S_ID, TZ_LX, TZ_je, TZ_sszj, TZ_tzrq) VALUES
    (101, '01', 90, 90, '2020-01-01'),
    (102, '01', 134.4, 134.4, '2024-01-01'),
    (101, '01', 100, 80, '2024-01-01'),
    (103, '01', 100, 100, '2024-01-01'),
    (201, '01', 106.5, 106.5, '2024-01-01'),
    (202, '01', 190, 190, '2024-01-01'),
    (103, '02', 20, 20, '2025-01-01')
GO
-- Drafting: numbering rules of the document names (维修通知 has none yet),
-- 维修通知 offered to 工程部 only, two seals (one voided), and a body
-- template of each kind: 请示报告 in rich text with a table, 工作联系单 as
-- an HTML form with its picture
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 印章名称, 审批文件, 公用, 修改路径, 部门主管审批, 撤消日期) VALUES
    ('WX01', '维修通知', '02', '单级', 0, 1, '公司公章', 0, 0, 1, 0, NULL)
GO
INSERT INTO 编码规则 (编号, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数) VALUES
    ('QS01', '请', 1, 1, 1, 4),
    ('LX01', '联', 1, 1, 0, 0),
    ('JY01', '纪', 0, 1, 1, 3)
GO
INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES
    ('WX01', '0104')
GO
-- Each seal is kept by a post, in that post's department
INSERT INTO XZ印章设置 (编号, 名称, 文件, 宽度, 高度, 部门, 岗位, 作废日期, 作废原因, 已销毁) VALUES
    ('001', '公司公章', NULL, 120, 120, '0101', 'GW002', NULL, NULL, 0),
    ('002', '财务专用章', NULL, 120, 120, '0102', 'GW003', NULL, NULL, 0),
    ('003', '旧公章', NULL, 120, 120, '0101', 'GW002', '2020-01-01', '换刻新章', 0)
GO
INSERT INTO XZ文件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容)
SELECT n.ID, n.文件编号, '请示报告.rtf', 'RTF',
       '{\rtf1\ansi\deff0{\fonttbl{\f0 SimSun;}}
\pard\qc\b \u35831?\u31034?\b0\par
\trowd\cellx3000\cellx6000\intbl \u20107?\u30001?\cell \cell\row
\trowd\cellx3000\cellx6000\intbl \u37329?\u39069?\cell \cell\row
\pard\par
}'
FROM XZ文件名称 n WHERE n.文件编号 = 'QS01'
GO
INSERT INTO XZ文件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容)
SELECT n.ID, n.文件编号, '工作联系单.html', 'HTML',
       '<HTML><HEAD><META http-equiv=Content-Type content="text/html; charset=utf-8"></HEAD><BODY>
<P align=center><IMG src="fileimg/lxd-logo.svg"> 工作联系单 《编号自动生成》</P>
<TABLE border=1><TR><TD>标题</TD><TD>《标题》</TD></TR>
<TR><TD>拟稿人</TD><TD>《拟稿人》 《拟稿部门》 《拟稿日期》</TD></TR>
<TR><TD>联系事项</TD><TD><INPUT style="FONT-SIZE: 10pt" value="" name=sx></TD></TR>
<TR><TD>说明</TD><TD><TEXTAREA style="COLOR: #000080; FONT-SIZE: 10pt" name=sm></TEXTAREA></TD></TR>
<TR><TD>回复期限</TD><TD><SELECT name=qx> <OPTION value=1>一天</OPTION><OPTION value=3>三天</OPTION></SELECT></TD></TR>
<TR><TD>需要现场查看</TD><TD><INPUT type=checkbox name=xc></TD></TR>
<TR NAME="明细行"><TD><INPUT value="" name=mx></TD><TD><INPUT value="" name=sl></TD></TR>
<TR><TD>接收</TD><TD>《审批部门》 《审批岗位》 《审批人》</TD></TR>
</TABLE><P>附件数量：《附件数量》</P></BODY></HTML>'
FROM XZ文件名称 n WHERE n.文件编号 = 'LX01'
GO
INSERT INTO XZ文件模板图片 (TemplatID, ImageName, Image)
SELECT t.ID, 'fileimg/lxd-logo.svg',
       CAST('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#0780ad"/></svg>' AS VARBINARY(MAX))
FROM XZ文件模板 t WHERE t.文件编号 = 'LX01'
GO
-- Chart of accounts: 6602 管理费用 with its subjects, 6051 其他业务收入;
-- 660209 has left the chart.
INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 终止日期) VALUES
    ('6602', '管理费用', NULL, 1, 1, 0, NULL),
    ('660201', '办公费', '6602', 1, 1, 0, NULL),
    ('660202', '差旅费', '6602', 1, 1, 0, NULL),
    ('660203', '修理费', '6602', 1, 1, 0, NULL),
    ('660204', '材料费', '6602', 1, 0, 0, NULL),
    ('660209', '招待费', '6602', 0, 1, 0, '2024-12-31'),
    ('6051', '其他业务收入', NULL, 0, 0, 1, NULL),
    ('222101', '应交增值税', NULL, 0, 0, 1, NULL)
GO
-- Expense categories; 会议费 has ended.
INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES
    ('办公费', '222101', 0),
    ('差旅费', '222101', 0),
    ('材料费', NULL, 0),
    ('会议费', NULL, 1)
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号) VALUES
    ('办公费', '660201'),
    ('办公费', '660203'),
    ('差旅费', '660202'),
    ('差旅费', '660203'),
    ('材料费', '660201'),
    ('材料费', '660204'),
    ('会议费', '660209')
GO
-- Claim routes of the department categories 02 and 03, for every expense
-- category: the department head, then 财务部 (GW003); above 5000 also the
-- general manager (GW001).
INSERT INTO 报销审批路径设置 (审批路径代号, 报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批)
    SELECT 'BX-02A', '02', 类别, 0, 5000, 1 FROM 科目类别
GO
INSERT INTO 报销审批路径设置 (审批路径代号, 报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批)
    SELECT 'BX-02B', '02', 类别, 5000.01, 99999999, 1 FROM 科目类别
GO
INSERT INTO 报销审批路径设置 (审批路径代号, 报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批)
    SELECT 'BX-03A', '03', 类别, 0, 5000, 1 FROM 科目类别
GO
INSERT INTO 报销审批路径设置 (审批路径代号, 报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批)
    SELECT 'BX-03B', '03', 类别, 5000.01, 99999999, 1 FROM 科目类别
GO
INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号)
    SELECT ID, 1, '0102', 'GW003' FROM 报销审批路径设置
GO
INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号)
    SELECT ID, 2, '01', 'GW001' FROM 报销审批路径设置 WHERE 金额下限 > 5000
GO
-- 工程部's approved budget plan of the current year, with a summary line.
INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 审核通过, 审核完成日期) VALUES
    ('YS-0104', '0104', YEAR(GETDATE()), 1, GETDATE())
GO
INSERT INTO 预算详细 (计划编号, 序, 科目代码, 公式, 数据来源, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月, 十月, 十一月, 十二月) VALUES
    ('YS-0104', 1, '6602', 'R2E+R3E+R4E', '支出预算', 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500),
    ('YS-0104', 2, '660201', NULL, '支出预算', 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000),
    ('YS-0104', 3, '660203', NULL, '支出预算', 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000),
    ('YS-0104', 4, '660202', NULL, '支出预算', 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500)
GO
-- Bank cards: 吴刚's reimbursement card and salary card, 陈静's card.
INSERT INTO 银行卡设置 (员工编号, 卡名, 银行, 卡号, 用途) VALUES
    ('0010', '报销卡', '中国工商银行', '6222020200112233445', '报销'),
    ('0010', '工资卡', '中国建设银行', '6217000010001234567', '工资'),
    ('0005', NULL, '中国银行', '6216610100009876543', NULL)
GO
-- 工程部's payee accounts.
INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES
    ('0104', '恒通建材', '中国农业银行城东支行', '622848001122334455'),
    ('0104', '联达五金', '招商银行高新支行', '6225880011223344')
GO

-- The payment voucher layout (millimetres): a title, the header fields, a
-- grid of eight vertical lines with a heading band and rows for seven claim
-- lines, the totals under the grid and the approval trail at the foot.
INSERT INTO 凭证自定义格式 (格式代号, 格式名称, 高, 宽) VALUES ('01', '付款凭证', 140, 225)
GO
INSERT INTO 凭证自定义格式线 (格式ID, X1, Y1, X2, Y2, W) VALUES
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 50, 215, 50, 2),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 58, 215, 58, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 66, 215, 66, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 74, 215, 74, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 82, 215, 82, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 90, 215, 90, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 98, 215, 98, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 106, 215, 106, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 114, 215, 114, 2),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 10, 50, 10, 114, 2),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 60, 50, 60, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 85, 50, 85, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 125, 50, 125, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 155, 50, 155, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 170, 50, 170, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 190, 50, 190, 114, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), 215, 50, 215, 114, 2)
GO
INSERT INTO 凭证自定义格式文字 (格式ID, 内容, L, T, 字体, 字号, 粗体) VALUES
    ((SELECT MIN(ID) FROM 凭证自定义格式), '付 款 凭 证', 95, 8, '黑体', 18, 1),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '贷方金额', 156, 52.5, '宋体', 9, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '金额单位：元', 185, 44, '宋体', 9, NULL)
GO
INSERT INTO 凭证自定义格式内容 (格式ID, 内容, L, T, W, 行, 字体, 字号, 粗体) VALUES
    ((SELECT MIN(ID) FROM 凭证自定义格式), '凭证类型', 15, 22, 50, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '凭证日期', 80, 22, 50, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '凭证编号', 150, 22, 60, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '核算单位', 15, 28, 60, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '收/付款方式', 80, 28, 50, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '附件张数', 150, 28, 30, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '单位(个人)', 15, 39, 22, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '摘要', 30, 52, 20, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '科目代码', 65, 52, 20, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '科目名称', 97, 52, 25, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '借方金额', 132, 52, 20, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '税额', 176, 52, 12, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '合计', 198, 52, 12, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '合计(大写)', 15, 117, 130, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '审批', 15, 125, 120, 3, '宋体', 9, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '制单人', 150, 125, 30, 1, '宋体', 10.5, 0),
    ((SELECT MIN(ID) FROM 凭证自定义格式), '报销人', 185, 125, 30, 1, '宋体', 10.5, 0)
GO
-- The attachments every 会议纪要 must carry: a sign-in sheet and the agenda
INSERT INTO XZ文件附件模板 (文件编号, 模板标题, 模板文件类型, 模板内容) VALUES
    ('JY01', '参会人员签到表', 'csv', 0xE5A793E5908D2CE983A8E997A82CE7ADBEE588B00D0A),
    ('JY01', '会议议程', 'txt', 0xE4B880E38081E5BC80E5B9950D0A)
GO
GO
-- Document viewer: a request in rich text with a table and an attachment,
-- and a work contact sheet in HTML with a picture, both waiting at GW003
-- (李娜 0003); the first-quarter report that
-- waits at GW002 for its seal gets a rich-text body to stamp.
INSERT INTO XZ文件记录 (编号, 文头, 年, 月, 日, 流水号, 文件类型, 审批文件, 是否通知, 是否公告, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 是否回复, 是否作废, 是否发送, 是否结束, 拟稿人, 拟稿日期, 紧急程度, 到期日期, 印章名称, 流转类型, 允许修改, CzyDH, updatedate, 发送日期) VALUES
    ('总办202503-0003', '总办', 2025, 3, 26, 3, 'QS01', 1, 0, 0, '关于调整物业服务中心节假日值班制度的请示', 'RTF', '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
{\colortbl ;\red255\green0\blue0;}
\viewkind4\uc1\pard\qc\lang2052\f0\fs32\b \''b9\''d8\''d3\''da\''b5\''f7\''d5\''fb\''ce\''ef\''d2\''b5\''b7\''fe\''ce\''f1\''d6\''d0\''d0\''c4\''bd\''da\''bc\''d9\''c8\''d5\''d6\''b5\''b0\''e0\''d6\''c6\''b6\''c8\''b5\''c4\''c7\''eb\''ca\''be\b0
\par\pard\ql\fs24 \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''ce\''aa\''b1\''a3\''d6\''a4\''bd\''da\''bc\''d9\''c8\''d5\''c6\''da\''bc\''e4\''d2\''b5\''bb\''a7\''b1\''a8\''d0\''de\''bc\''b0\''ca\''b1\''b4\''a6\''c0\''ed\''a3\''ac\''c4\''e2\''d7\''d4\''cf\''c2\''d4\''c2\''c6\''f0\''ca\''b5\''d0\''d0\''cb\''ab\''c8\''cb\''d6\''b5\''b0\''e0\''a3\''ac\''d6\''b5\''b0\''e0\''b0\''b2\''c5\''c5\''c8\''e7\''cf\''c2\''a3\''ba
\trowd\trgaph108\trleft-108\cellx2000\cellx6000\pard\intbl \''ca\''b1\''b6\''ce\cell \''d6\''b5\''b0\''e0\''b8\''da\''ce\''bb\cell\row
\pard\intbl 8:00-20:00\cell \''bf\''cd\''b7\''fe\''d6\''f7\''b9\''dc\''a1\''a2\''ce\''ac\''d0\''de\''b0\''e0\''b3\''a4\cell\row
\par\pard\cf1 \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3\cf0
\par }', '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
{\colortbl ;\red255\green0\blue0;}
\viewkind4\uc1\pard\qc\lang2052\f0\fs32\b \''b9\''d8\''d3\''da\''b5\''f7\''d5\''fb\''ce\''ef\''d2\''b5\''b7\''fe\''ce\''f1\''d6\''d0\''d0\''c4\''bd\''da\''bc\''d9\''c8\''d5\''d6\''b5\''b0\''e0\''d6\''c6\''b6\''c8\''b5\''c4\''c7\''eb\''ca\''be\b0
\par\pard\ql\fs24 \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''ce\''aa\''b1\''a3\''d6\''a4\''bd\''da\''bc\''d9\''c8\''d5\''c6\''da\''bc\''e4\''d2\''b5\''bb\''a7\''b1\''a8\''d0\''de\''bc\''b0\''ca\''b1\''b4\''a6\''c0\''ed\''a3\''ac\''c4\''e2\''d7\''d4\''cf\''c2\''d4\''c2\''c6\''f0\''ca\''b5\''d0\''d0\''cb\''ab\''c8\''cb\''d6\''b5\''b0\''e0\''a3\''ac\''d6\''b5\''b0\''e0\''b0\''b2\''c5\''c5\''c8\''e7\''cf\''c2\''a3\''ba
\trowd\trgaph108\trleft-108\cellx2000\cellx6000\pard\intbl \''ca\''b1\''b6\''ce\cell \''d6\''b5\''b0\''e0\''b8\''da\''ce\''bb\cell\row
\pard\intbl 8:00-20:00\cell \''bf\''cd\''b7\''fe\''d6\''f7\''b9\''dc\''a1\''a2\''ce\''ac\''d0\''de\''b0\''e0\''b3\''a4\cell\row
\par\pard\cf1 \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3\cf0
\par }', '0101', 'GW002', 0, 0, 1, 0, '0002', '2025-03-26', '普通', NULL, NULL, '多级', 0, '0002', '2025-03-26 09:20:00', '2025-03-26 09:20:00'),
    ('工程202503-0004', '工程', 2025, 3, 26, 4, 'LX01', 0, 0, 0, '工作联系单：阳光花园消防通道标识更新', 'HTML', '<div id="GZimgdiv" style="font-family:宋体;background-image: url(''印章位置.yzwz''); width:21cm; background-repeat: no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;"><p align="center"><b>工作联系单：阳光花园消防通道标识更新</b></p><table border="1" cellspacing="0" style="width:18cm"><tr><td>发起部门</td><td>工程部</td><td>联系日期</td><td>2025-03-26</td></tr><tr><td colspan="4">请各管理处于本周内完成消防通道标识的更新，样式见下图。</td></tr></table><p><img src="fileimg/demo_xfbs.png" width="48" height="48"> 新标识样式</p></div>', '<div id="GZimgdiv" style="font-family:宋体;background-image: url(''印章位置.yzwz''); width:21cm; background-repeat: no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;"><p align="center"><b>工作联系单：阳光花园消防通道标识更新</b></p><table border="1" cellspacing="0" style="width:18cm"><tr><td>发起部门</td><td>工程部</td><td>联系日期</td><td>2025-03-26</td></tr><tr><td colspan="4">请各管理处于本周内完成消防通道标识的更新，样式见下图。</td></tr></table><p><img src="fileimg/demo_xfbs.png" width="48" height="48"> 新标识样式</p></div>', '0104', 'GW005', 0, 0, 1, 0, '0005', '2025-03-26', '急', NULL, NULL, '单级', 0, '0005', '2025-03-26 10:05:00', '2025-03-26 10:05:00')
GO
INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, 盖章环节, 公开, 统一回复)
SELECT UniqueID, '0102', 'GW003', 1, 0, 1, 发送日期, 0, 0, 0, 0 FROM XZ文件记录 WHERE 编号 IN ('总办202503-0003', '工程202503-0004')
GO
INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 原附件ID, 修订附件ID, 模板附件, 编辑人, CzyDH, updatedate)
SELECT UniqueID, '值班人员名单', 'txt', 0xE5BCA0E4BC9F2031333830303030303030310D0AE78E8BE88AB32031333830303030303030320D0A, NULL, NULL, 0, '0002', '0002', 发送日期
FROM XZ文件记录 WHERE 编号 = '总办202503-0003'
GO
INSERT INTO XZ文件记录图片 (FileID, ImageName, Image)
SELECT UniqueID, 'fileimg/demo_xfbs.png', 0x89504E470D0A1A0A0000000D49484452000000300000003008060000005702F987000000CE4944415478DAED99C11180300804A9C4FE4BB12B7DFA7330B9030E61C667E096212601B3B1C7CEE3B83C9FA4E87230BBC2D340D0C2C3405002524058C1422022B2448B812E13D63AB8B3ACB53027D9EB6D3703882C2EAF47D420AA96977C20361072337EF2C10A8AF645CD3EFC77E8D51571C222FDD1B2CF0070E99306600763F9A4649F05F0AA7300066000066000A0007207D9DC852A02C85DA7E51F342D9E94F28FFA166D15F9C6568BD6A27C73B7457B9D3E7C888C213D62F2062B3DE45B11F0BB79B16599ACF092F5AD6837C7A1C0E044237AF30000000049454E44AE426082 FROM XZ文件记录 WHERE 编号 = '工程202503-0004'
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\fs32\b 2025\''c4\''ea\''b5\''da\''d2\''bb\''bc\''be\''b6\''c8\''b7\''d1\''d3\''c3\''d4\''a4\''cb\''e3\''d6\''b4\''d0\''d0\''c7\''e9\''bf\''f6\''b5\''c4\''b1\''a8\''b8\''e6\b0
\par\pard\ql\fs24 \''d2\''bb\''bc\''be\''b6\''c8\''b8\''f7\''b2\''bf\''c3\''c5\''b7\''d1\''d3\''c3\''d6\''a7\''b3\''f6\''be\''f9\''bf\''d8\''d6\''c6\''d4\''da\''d4\''a4\''cb\''e3\''d6\''ae\''c4\''da\''a3\''ac\''cf\''ea\''bc\''fb\''b8\''bd\''b1\''ed\''a1\''a3
\par }', 文件修改内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\fs32\b 2025\''c4\''ea\''b5\''da\''d2\''bb\''bc\''be\''b6\''c8\''b7\''d1\''d3\''c3\''d4\''a4\''cb\''e3\''d6\''b4\''d0\''d0\''c7\''e9\''bf\''f6\''b5\''c4\''b1\''a8\''b8\''e6\b0
\par\pard\ql\fs24 \''d2\''bb\''bc\''be\''b6\''c8\''b8\''f7\''b2\''bf\''c3\''c5\''b7\''d1\''d3\''c3\''d6\''a7\''b3\''f6\''be\''f9\''bf\''d8\''d6\''c6\''d4\''da\''d4\''a4\''cb\''e3\''d6\''ae\''c4\''da\''a3\''ac\''cf\''ea\''bc\''fb\''b8\''bd\''b1\''ed\''a1\''a3
\par }' WHERE 编号 = '财务202503-0001'
GO
-- Claim approval: 工程部's submitted claims on their routes (head 陈静
-- GW005, then 财务部 李娜 GW003, above 5000 also 总经理 张伟 GW001).
-- Waiting at GW005: 000231 (travel) and the one-report claim 000234; at
-- GW003: 000237 and the allocation claim 000232 at its last step (its sheet
-- FT-2026-000231 shares the cost between 总经理办公室 and 工程部); at GW001:
-- the contract payment 000233 (its payment record carries its number).
-- 000235 was approved and 000236 rejected at GW003. GW001 hands its claim
-- approvals to GW002, so 王芳 answers for 张伟. Department heads may use
-- the claim inquiry (财务部 sees every department). These claims carry no
-- serial (流水号), so the numbering of new claims goes on from the others.
INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型, 报销费用类别, 付款方式, 报销单类型, 报批日期, 审批通过, 审批日期, 金额, 出纳退回, 一事一报, CzyDH, updatedate) VALUES
    ('2026-0104-000231', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-02', '非预算', '差旅费', '现金', NULL, '2026-12-02 10:15:00', 0, NULL, 860, 0, 0, '0010', '2026-12-02'),
    ('2026-0104-000232', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-03', '预算', '办公费', '转帐', '分摊', '2026-12-03 09:00:00', 0, NULL, 1000, 0, 0, '0010', '2026-12-03'),
    ('2026-0104-000233', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-04', '预算', '材料费', '转帐', '合同付款', '2026-12-04 14:20:00', 0, NULL, 12000, 0, 0, '0010', '2026-12-04'),
    ('2026-0104-000235', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-01', '预算', '办公费', '现金', NULL, '2026-12-01 11:00:00', 1, '2026-12-02 16:30:00', 320, 0, 0, '0010', '2026-12-02'),
    ('2026-0104-000236', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-01', '非预算', '差旅费', '现金', NULL, '2026-12-01 11:05:00', 0, '2026-12-02 16:40:00', 2400, 0, 0, '0010', '2026-12-02'),
    ('2026-0104-000237', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-05', '预算', '办公费', '现金', NULL, '2026-12-05 08:45:00', 0, NULL, 150, 0, 0, '0010', '2026-12-05')
GO
INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型, 报销费用类别, 付款方式, 报批日期, 审批通过, 金额, 出纳退回, 一事一报,
                      甲方, 乙方, 合同名称, 合同编号, 出票单位, 合同总金额, 合同已付金额, 本次请款金额, 合同累计付款, 合同剩余金额, 申请付款理由, 票据编号, 相关签报, 相关合同, 预算, 预算余额, 累计余额, 剩余预算余额, CzyDH, updatedate) VALUES
    ('2026-0104-000234', NULL, '0104', '02', '吴刚', '吴刚', '2026-12-06', '预算', '材料费', '转帐', '2026-12-06 09:30:00', 0, 4000, 0, 1,
     '本公司', '恒通建材', '电梯维修材料采购合同', 'HT-2026-031', '恒通建材', 10000, 6000, 4000, 10000, 0, '第二期材料已到货验收，按合同支付尾款。', 'FP-HT-2031', NULL, 'HT-2026-031', 12000, 6500, 10500, 1500, '0010', '2026-12-06')
GO
INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, 税额, 预算, 预算余额, 累计余额, 剩余预算余额, CzyDH, updatedate) VALUES
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231'), '660203', '设备厂家培训差旅', 860, NULL, NULL, NULL, NULL, NULL, '0010', '2026-12-02'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000232'), '660201', '全年复印纸', 1000, 130, NULL, NULL, NULL, NULL, '0010', '2026-12-03'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000233'), '660201', '水泵更换材料', 8000, 1040, NULL, NULL, NULL, NULL, '0010', '2026-12-04'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000233'), '660201', '管道阀门', 4000, 520, NULL, NULL, NULL, NULL, '0010', '2026-12-04'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000234'), '660201', '电梯维修材料尾款', 4000, 520, 12000, 6500, 10500, 1500, '0010', '2026-12-06'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000235'), '660201', '文件柜', 320, NULL, NULL, NULL, NULL, NULL, '0010', '2026-12-01'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000236'), '660203', '外地考察差旅', 2400, NULL, NULL, NULL, NULL, NULL, '0010', '2026-12-01'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000237'), '660201', '墨盒', 150, NULL, NULL, NULL, NULL, NULL, '0010', '2026-12-05')
GO
INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号)
    SELECT 报销单ID, 0, '0104', 'GW005' FROM 报销单表 WHERE 报销单编号 BETWEEN '2026-0104-000231' AND '2026-0104-000237'
GO
INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号)
    SELECT 报销单ID, 1, '0102', 'GW003' FROM 报销单表 WHERE 报销单编号 BETWEEN '2026-0104-000231' AND '2026-0104-000237'
GO
INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号)
    SELECT 报销单ID, 2, '01', 'GW001' FROM 报销单表 WHERE 报销单编号 BETWEEN '2026-0104-000231' AND '2026-0104-000237' AND 金额 > 5000
GO
-- Answered head steps of everything past GW005, then the later steps.
INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批意见, 审批人, Czydh, updatedate)
    SELECT 报销单ID, '0104', 'GW005', 0, 1, 报批日期, '情况属实，同意报销', '陈静', '0005', 报批日期
    FROM 报销单表 WHERE 报销单编号 IN ('2026-0104-000232', '2026-0104-000233', '2026-0104-000235', '2026-0104-000236', '2026-0104-000237')
GO
INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批意见, 审批人, Czydh, updatedate) VALUES
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231'), '0104', 'GW005', 0, 0, NULL, NULL, NULL, '0010', '2026-12-02'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000234'), '0104', 'GW005', 0, 0, NULL, NULL, NULL, '0010', '2026-12-06'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000237'), '0102', 'GW003', 1, 0, NULL, NULL, NULL, '0005', '2026-12-05'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000232'), '0102', 'GW003', 1, 0, NULL, NULL, NULL, '0005', '2026-12-03'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000233'), '0102', 'GW003', 1, 1, '2026-12-05 10:00:00', '合同付款凭据齐全，同意', '李娜', '0003', '2026-12-05'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000233'), '01', 'GW001', 2, 0, NULL, NULL, NULL, '0003', '2026-12-05'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000235'), '0102', 'GW003', 1, 1, '2026-12-02 16:30:00', '同意', '李娜', '0003', '2026-12-02'),
    ((SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000236'), '0102', 'GW003', 1, 0, '2026-12-02 16:40:00', '考察未经审批，请补办出差审批后重新填报', '李娜', '0003', '2026-12-02')
GO
INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊日期, 分摊方式, 分摊类型, 分摊费用类别, 付款方式, 对方单位名称, 对方银行, 对方帐号, 分摊部门, 制单人, 报销人, 对应科目, 附件类型, 项目, 出票单位, 品名, 规格型号, 数量, 单价, 票据编号, 票据数量, 金额, 状态, 分摊说明, 提交日期, 报销单ID, CzyDH, updatedate) VALUES
    ('FT-2026-000231', NULL, '2026-12-03', '按比例分摊', '预算', '办公费', '转帐', '华新文具', '建设银行城西支行', '4367001234', '0104', '吴刚', '吴刚', '660201', '发票', '全年复印纸', '华新文具', '复印纸', 'A4 70g', 40, 25, 'FP-HX-1203', 1, 1000, '审核中', '按两部门用纸量分摊', '2026-12-03 09:00:00',
     (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000232'), '0010', '2026-12-03')
GO
INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额, CzyDH, updatedate) VALUES
    ('FT-2026-000231', '0101', 40, 400, '0010', '2026-12-03'),
    ('FT-2026-000231', '0104', 60, 600, '0010', '2026-12-03')
GO
INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES
    ('HT-2026-018', '2026-12-01', 12000, 0)
GO
INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 科目代号, 备注, 作废) VALUES
    ((SELECT MAX(ID) FROM 合同付款计划表 WHERE 合同编号 = 'HT-2026-018'), '2026-12-04', 12000, '2026-0104-000233', '660201', '水泵及阀门', 0)
GO
INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES
    ('GW001', 'GW002', '报销单审批', '2024-01-01', '2030-12-31')
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '报销审批查询', 1)
GO
-- Expense allocation. 刘洋 (GW008, 财务部) may name the staff of 工程部 and
-- 阳光花园管理处 as claimants; category 02 books budget expenses to the
-- accounts of its scheme, in force since 2020.
INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES
    ('GW008', '0104'),
    ('GW008', '0105')
GO
INSERT INTO 预算体系索引 (部门类别代号, 起始日期, 终止日期) VALUES
    ('02', '2020-01-01', NULL)
GO
INSERT INTO 预算体系明细表 (体系ID, 明细科目代号)
    SELECT ID, '660201' FROM 预算体系索引 WHERE 部门类别代号 = '02'
    UNION ALL SELECT ID, '660202' FROM 预算体系索引 WHERE 部门类别代号 = '02'
    UNION ALL SELECT ID, '660203' FROM 预算体系索引 WHERE 部门类别代号 = '02'
GO
-- 财务部's sheets, one in every state: 000001 not submitted, 000002 waiting
-- at its first approval step (claim 2026-0102-000001), 000003 approved with
-- one claim per department (its claim 2026-0102-000002; the departments'
-- claims share serial 3, as the approval numbers them), 000004 void.
INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊日期, 分摊方式, 分摊类型, 分摊费用类别, 付款方式, 对方单位名称, 对方银行, 对方帐号,
                     分摊部门, 制单人, 报销人, 对应科目, 附件类型, 项目, 出票单位, 数量, 单价, 票据编号, 票据数量, 金额, 状态,
                     分摊说明, 提交日期, 报销单ID, 作废日期, 是否通过, 通过日期, CzyDH, updatedate) VALUES
    ('2026-0102-000001', 1, '2026-12-09', '按比例分摊', '预算', '办公费', '银行-网上银行', '恒通建材', '中国农业银行城东支行', '622848001122334455',
     '0102', '刘洋', '刘洋', '660201', '发票', '办公家具', '恒通建材', NULL, NULL, 'FP20261209', 1, 1000, '未提交',
     '按使用面积分摊', NULL, NULL, NULL, NULL, NULL, '0004', '2026-12-09 10:00:00'),
    ('2026-0102-000002', 2, '2026-12-07', '按数量分摊', '预算', '办公费', '内部结算', NULL, NULL, NULL,
     '0102', '刘洋', '刘洋', '660203', '内部结算', '打印机维修', NULL, 4, 150, '', NULL, 600, '审核中',
     '按打印机台数分摊', '2026-12-08 09:15:00', NULL, NULL, NULL, NULL, '0004', '2026-12-07 16:20:00'),
    ('2026-0102-000003', 3, '2026-12-02', '按比例分摊', '预算', '办公费', '内部结算', NULL, NULL, NULL,
     '0102', '刘洋', '刘洋', '660201', '内部结算', '饮用水', NULL, NULL, NULL, '', NULL, 300, '审核通过',
     '按人数分摊', '2026-12-03 11:00:00', NULL, NULL, 1, '2026-12-06 15:30:00', '0004', '2026-12-02 14:00:00'),
    ('2026-0102-000004', 4, '2026-12-04', '按比例分摊', '非预算', '差旅费', '内部结算', NULL, NULL, NULL,
     '0102', '刘洋', '刘洋', '660202', '内部结算', '联合检查差旅', NULL, NULL, NULL, '', NULL, 800, '未提交',
     '重复录入，已作废', NULL, NULL, '2026-12-05 08:40:00', NULL, NULL, '0004', '2026-12-04 09:00:00')
GO
INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型, 报销费用类别, 付款方式,
                     报销单类型, 备注, 审批路径编号, 报批日期, 审批环节序号, 审批通过, 审批日期, 出纳退回, CzyDH, updatedate) VALUES
    ('2026-0102-000001', 1, '0102', '02', '刘洋', '刘洋', '2026-12-08', '预算', '办公费', '内部结算',
     '分摊', '费用分摊', 'BX-02A', '2026-12-08', 0, 0, NULL, 0, '0004', '2026-12-08 09:15:00'),
    ('2026-0102-000002', 2, '0102', '02', '刘洋', '刘洋', '2026-12-03', '预算', '办公费', '内部结算',
     '分摊', '费用分摊', 'BX-02A', '2026-12-03', 1, 1, '2026-12-06 15:30:00', 0, '0004', '2026-12-06 15:30:00'),
    ('2026-0102-000003', 3, '0102', '02', '刘洋', '刘洋', '2026-12-02', '预算', '办公费', '内部结算',
     '分摊自动生成', '费用分摊', NULL, '2026-12-03 11:00:00', NULL, 1, '2026-12-06 15:30:00', 0, '0003', '2026-12-06 15:30:00'),
    ('2026-0105-000003', 3, '0105', '03', '刘洋', '刘洋', '2026-12-02', '预算', '办公费', '内部结算',
     '分摊自动生成', '费用分摊', NULL, '2026-12-03 11:00:00', NULL, 1, '2026-12-06 15:30:00', 0, '0003', '2026-12-06 15:30:00')
GO
UPDATE 分摊单表 SET 报销单ID = (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0102-000001')
    WHERE 分摊单编号 = '2026-0102-000002'
GO
UPDATE 分摊单表 SET 报销单ID = (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0102-000002')
    WHERE 分摊单编号 = '2026-0102-000003'
GO
INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额, 报销单编号, CzyDH, updatedate) VALUES
    ('2026-0102-000001', '0104', 60, 600, NULL, '0004', '2026-12-09 10:00:00'),
    ('2026-0102-000001', '0105', 40, 400, NULL, '0004', '2026-12-09 10:00:00'),
    ('2026-0102-000002', '0102', 1, 150, NULL, '0004', '2026-12-07 16:20:00'),
    ('2026-0102-000002', '0104', 3, 450, NULL, '0004', '2026-12-07 16:20:00'),
    ('2026-0102-000003', '0102', 50, 150, '2026-0102-000003', '0004', '2026-12-02 14:00:00'),
    ('2026-0102-000003', '0105', 50, 150, '2026-0105-000003', '0004', '2026-12-02 14:00:00'),
    ('2026-0102-000004', '0104', 100, 800, NULL, '0004', '2026-12-04 09:00:00')
GO
INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH, updatedate)
    SELECT 报销单ID, '660203', '费用分摊(详细见附件)', 600, '0004', '2026-12-08 09:15:00' FROM 报销单表 WHERE 报销单编号 = '2026-0102-000001'
    UNION ALL SELECT 报销单ID, '660201', '费用分摊(详细见附件)', 300, '0004', '2026-12-03 11:00:00' FROM 报销单表 WHERE 报销单编号 = '2026-0102-000002'
    UNION ALL SELECT 报销单ID, '660201', '饮用水(费用分摊)', 150, '0003', '2026-12-06 15:30:00' FROM 报销单表 WHERE 报销单编号 = '2026-0102-000003'
    UNION ALL SELECT 报销单ID, '660201', '饮用水(费用分摊)', 150, '0003', '2026-12-06 15:30:00' FROM 报销单表 WHERE 报销单编号 = '2026-0105-000003'
GO
INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号)
    SELECT 报销单ID, 0, '0102', 'GW003' FROM 报销单表 WHERE 报销单编号 IN ('2026-0102-000001', '2026-0102-000002')
    UNION ALL SELECT 报销单ID, 1, '0102', 'GW003' FROM 报销单表 WHERE 报销单编号 IN ('2026-0102-000001', '2026-0102-000002')
GO
INSERT INTO 报销单审批 (报销单ID, 审批环节序号, 部门代号, 岗位代号, 审批人, 审批日期, 同意, 审批意见)
    SELECT 报销单ID, 0, '0102', 'GW003', NULL, NULL, 0, NULL FROM 报销单表 WHERE 报销单编号 = '2026-0102-000001'
    UNION ALL SELECT 报销单ID, 0, '0102', 'GW003', '李娜', '2026-12-04 10:00:00', 1, '同意分摊' FROM 报销单表 WHERE 报销单编号 = '2026-0102-000002'
    UNION ALL SELECT 报销单ID, 1, '0102', 'GW003', '李娜', '2026-12-06 15:30:00', 1, '同意' FROM 报销单表 WHERE 报销单编号 = '2026-0102-000002'
GO
-- Minor works of 阳光花园: 维修 runs its steps one after another, 绿化 all at
-- once. LX2026-001 waits at 工程部经理 (GW005) and then goes to 总经理 (GW001),
-- who decides; LX2026-002 waits at GW005 and GW006 together; LX2026-003 of
-- 翠湖苑, agreed by 陈静, waits at GW001. GW005 has handed its minor-works
-- approvals to GW006.
INSERT INTO 零星工程项目类别 (类别, 平行) VALUES
    ('维修', 0),
    ('绿化', 1)
GO
INSERT INTO 零星工程立项记录 (立项编号, 工程名称, 工程地址, 工程类别, 对应管理处, 对应部门, 工程期限, 工程介绍, 业委会要求,
                           申报人, 申报日期, 急修项目, 提交审批日期, 审批日期, 审批通过, 预算金额) VALUES
    ('LX2026-001', '3号楼屋面防水修补', '阳光花园3号楼', '维修', '01', '0105', '15天',
     '3号楼顶层屋面多处渗漏，需重做防水层约120平方米。', '雨季前完工', '杨磊', '2026-12-01', '否', '2026-12-02', NULL, NULL, 18600),
    ('LX2026-002', '中心花园补植', '阳光花园中心花园', '绿化', '01', '0105', '7天',
     '中心花园枯死灌木补植，更换草皮约80平方米。', NULL, '杨磊', '2026-12-03', '否', '2026-12-04', NULL, NULL, 5200),
    ('LX2026-003', '地下车库排水泵更换', '翠湖苑地下车库', '维修', '02', '0106', '3天',
     '车库集水井排水泵烧毁，需更换同型号水泵一台。', NULL, '赵敏', '2026-12-02', '是', '2026-12-02', NULL, NULL, 3800)
GO
INSERT INTO 零星工程审批路径 (编号, 序, 部门, 岗位, 决策) VALUES
    ('LX2026-001', 1, '0104', 'GW005', 0),
    ('LX2026-001', 2, '01', 'GW001', 1),
    ('LX2026-002', 1, '0104', 'GW005', 1),
    ('LX2026-002', 1, '0105', 'GW006', 0),
    ('LX2026-003', 1, '0104', 'GW005', 0),
    ('LX2026-003', 2, '01', 'GW001', 1)
GO
INSERT INTO 零星工程审批表 (编号, 序, 部门, 岗位, 决策, 审批人, 审批人工号, 审批日期, 同意, 审批意见) VALUES
    ('LX2026-001', 1, '0104', 'GW005', 0, NULL, NULL, NULL, NULL, NULL),
    ('LX2026-002', 1, '0104', 'GW005', 1, NULL, NULL, NULL, NULL, NULL),
    ('LX2026-002', 1, '0105', 'GW006', 0, NULL, NULL, NULL, NULL, NULL),
    ('LX2026-003', 1, '0104', 'GW005', 0, '陈静', '0005', '2026-12-05 09:30:00', 1, '急修项目，同意更换'),
    ('LX2026-003', 2, '01', 'GW001', 1, NULL, NULL, NULL, NULL, NULL)
GO
INSERT INTO 零星工程附件 (编号, 性质, 附件名称, 序, 附件内容) VALUES
    ('LX2026-001', '立项申请', '屋面渗漏照片说明.pdf', NULL, 0x255044462D312E310A312030206F626A3C3C2F547970652F436174616C6F672F50616765732032203020523E3E656E646F626A0A322030206F626A3C3C2F547970652F50616765732F4B6964735B33203020525D2F436F756E7420313E3E656E646F626A0A332030206F626A3C3C2F547970652F506167652F506172656E742032203020522F4D65646961426F785B30203020323030203130305D3E3E656E646F626A0A747261696C65723C3C2F526F6F742031203020523E3E0A2525454F460A),
    ('LX2026-001', '立项申请', '报价计算.bat', NULL, 0x406563686F206F66660D0A6563686F2031383630300D0A)
GO
INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES
    ('GW005', 'GW006', '工程立项审批', '2024-01-01', '2030-12-31')
GO
-- Payroll: the monthly sheet goes to 财务部经理 (GW003), then 总经理 (GW001).
-- Sheet GZ2026-12 pays three staff under two wage structures and waits at GW003.
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '工程立项审批', 1),
    ('G02', '工资单审批', 1)
GO
INSERT INTO 工资单类型 (类型编号, 类型名称) VALUES
    ('GZ01', '月度工资')
GO
INSERT INTO 工资审批路径 (工资单类别编号, 审批环节序号, 部门代号, 岗位代号, 起始日期, 终止日期, 备注) VALUES
    ('GZ01', 1, '0102', 'GW003', '2024-01-01', NULL, '财务审核'),
    ('GZ01', 2, '01', 'GW001', '2024-01-01', NULL, '总经理审批')
GO
INSERT INTO 工资单 (工资单编号, 工资单类别编号, 发放日期, 说明, 审批日期, 审批通过) VALUES
    ('GZ2026-12', 'GZ01', 15, '2026年12月工资，含年终出勤统计。', NULL, NULL)
GO
INSERT INTO 工资单审批 (工资单编号, 审批环节, 部门编号, 岗位编号) VALUES
    ('GZ2026-12', 1, '0102', 'GW003')
GO
INSERT INTO 工资项目 (项目编号, 项目名称) VALUES
    ('01', '基本工资'),
    ('02', '岗位津贴'),
    ('03', '社保扣款'),
    ('04', '出勤天数'),
    ('05', '加班费')
GO
INSERT INTO 工资结构 (结构编号, 结构名称, 工资类别编号) VALUES
    ('JG01', '管理人员', 'GZ01'),
    ('JG02', '工程人员', 'GZ01')
GO
INSERT INTO 工资结构明细 (结构ID, 项目编号, 项目名称, 发放日期, 顺序)
    SELECT ID, '01', '基本工资', 15, 1 FROM 工资结构 WHERE 结构编号 = 'JG01'
    UNION ALL SELECT ID, '02', '岗位津贴', 15, 2 FROM 工资结构 WHERE 结构编号 = 'JG01'
    UNION ALL SELECT ID, '03', '社保扣款', 15, 3 FROM 工资结构 WHERE 结构编号 = 'JG01'
    UNION ALL SELECT ID, '04', '出勤天数', 15, 4 FROM 工资结构 WHERE 结构编号 = 'JG01'
    UNION ALL SELECT ID, '01', '基本工资', 15, 1 FROM 工资结构 WHERE 结构编号 = 'JG02'
    UNION ALL SELECT ID, '05', '加班费', 15, 2 FROM 工资结构 WHERE 结构编号 = 'JG02'
    UNION ALL SELECT ID, '03', '社保扣款', 15, 3 FROM 工资结构 WHERE 结构编号 = 'JG02'
GO
INSERT INTO 工资单明细 (工资单编号, 工资结构, 对应ID, 部门编号, 岗位编号, 员工编号, 入卡金额, 卡号, 单位名称, 对方账号, 划账金额) VALUES
    ('GZ2026-12', 'JG01 管理人员', '1', '0101', 'GW002', '0002', 8200, '6222000000000002', NULL, NULL, NULL),
    ('GZ2026-12', 'JG01 管理人员', '2', '0102', 'GW003', '0003', 8600, '6222000000000003', NULL, NULL, NULL),
    ('GZ2026-12', 'JG02 工程人员', '3', '0104', 'GW005', '0005', 7380.5, '6222000000000005', '安达劳务', '6217000000000099', 500)
GO
INSERT INTO 工资单项目明细 (明细ID, 工资项目编号, 金额, 计税项, 显示项, 扣项, 应发项, 参数项)
    SELECT 明细ID, '01', 8000, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0002' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '02', 1200, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0002' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '03', 1000, 0, 1, 1, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0002' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '04', 22, 0, 1, 0, 0, 1 FROM 工资单明细 WHERE 员工编号 = '0002' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '01', 8500, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0003' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '02', 1100, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0003' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '03', 1000, 0, 1, 1, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0003' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '04', 21.5, 0, 1, 0, 0, 1 FROM 工资单明细 WHERE 员工编号 = '0003' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '01', 6800, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0005' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '05', 1380.5, 1, 1, 0, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0005' AND 工资单编号 = 'GZ2026-12'
    UNION ALL SELECT 明细ID, '03', 800, 0, 1, 1, 1, 0 FROM 工资单明细 WHERE 员工编号 = '0005' AND 工资单编号 = 'GZ2026-12'
GO

-- Contracts: HT2024-001 (multi-level, waiting at its first step, 财务部经理),
-- HT2024-002 (single-level, waiting at 财务部经理, 工程部经理 and 总经理, who
-- holds the veto) and the receipt contract HT2024-003; 部门负责人 (G02) may
-- countersign
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '合同会签', 1)
GO
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES
    ('FK01', '工程维修合同', '付款合同'),
    ('FK02', '服务外包合同', '付款合同'),
    ('SK01', '商铺租赁合同', '收款合同')
GO
INSERT INTO 供方信息 (供应商编号, 供应商名称, 结束日期) VALUES
    ('GF001', '恒通建材', NULL),
    ('GF002', '安顺电梯工程有限公司', NULL),
    ('GF003', '洁美保洁服务公司', NULL),
    ('GF009', '旧城建筑队', '2023-12-31')
GO
INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES
    ('GF001', '0104'),
    ('GF002', '0104'),
    ('GF009', '0104'),
    ('GF003', '0106')
GO
INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 是否是合格供方, 合格供方代码, 对方开户行, 对方帐号,
                      签约人, 对方签约人, 合同金额, 合同起始日期, 合同签订日期, 合同生效日期, 合同期限, 字, 合同终止日期,
                      合同中止日期, 合同状态, 主要条款, 流转通过, 流转结束日期) VALUES
    ('HT2024-001', '阳光花园电梯改造工程合同', 'FK01', '0104', '安顺电梯工程有限公司', 1, 'GF002', '工商银行城东支行', '6222020200112233',
     '陈静', '孙立', 80000, '2026-11-01', '2026-10-25', '2026-11-01', 6, '月', '2027-04-30',
     NULL, '签约中', '一、乙方负责阳光花园3台电梯的改造施工。二、工期六个月，验收合格后付清尾款。', NULL, NULL),
    ('HT2024-002', '翠湖苑保洁服务合同', 'FK02', '0106', '洁美保洁服务公司', 1, 'GF003', '建设银行湖滨支行', '4367009988',
     '赵敏', '钱芳', 36000, '2027-01-01', '2026-12-10', '2027-01-01', 1, '年', '2027-12-31',
     NULL, '签约中', '乙方负责翠湖苑公共区域日常保洁，按月考核。', NULL, NULL),
    ('HT2024-003', '翠湖商业广场一号商铺租赁合同', 'SK01', '0106', '惠民超市', 0, NULL, '农业银行湖滨支行', '6228480011',
     '赵敏', '李强', 120000, '2026-07-01', '2026-06-20', '2026-07-01', 2, '年', '2028-06-30',
     NULL, '履行中', '租金每半年支付一次。', 1, '2026-06-25 10:00:00')
GO
INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号, 部门编号, 岗位编号, 是否有决策权, 单级流转) VALUES
    ('HT2024-002', 0, '0102', 'GW003', 0, 1),
    ('HT2024-002', 0, '0104', 'GW005', 0, 1),
    ('HT2024-002', 0, '01', 'GW001', 1, 1)
GO
INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权, 审批人, 同意, 意见, 日期) VALUES
    ('HT2024-001', 1, '0102', 'GW003', 0, NULL, NULL, NULL, NULL),
    ('HT2024-002', 0, '0102', 'GW003', 0, NULL, NULL, NULL, NULL),
    ('HT2024-002', 0, '0104', 'GW005', 0, NULL, NULL, '请补充保洁人员名单', NULL),
    ('HT2024-002', 0, '01', 'GW001', 1, NULL, NULL, NULL, NULL)
GO
INSERT INTO 合同信息附件 (合同ID, 名称, 附件, 类别) VALUES
    ((SELECT id FROM 合同信息 WHERE 合同编号 = 'HT2024-001'), '现场照片.jpg', 0xFFD8FFE000104A46494600010100000100010000FFDB0043000C08090A09070C0A090A0D0C0C0E111D131110101123191B151D2A252C2B292528282E3442382E313F3228283A4E3A3F44474A4B4A2D37515751485642494A47FFDB0043010C0D0D110F1122131322473028304747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747474747FFC0001108000C001003012200021101031101FFC4001500010100000000000000000000000000000005FFC40014100100000000000000000000000000000000FFC4001501010100000000000000000000000000000506FFC40014110100000000000000000000000000000000FFDA000C03010002110311003F0098008583FFD9, '图片'),
    ((SELECT id FROM 合同信息 WHERE 合同编号 = 'HT2024-001'), '施工方案.pdf', 0x255044462D312E310A312030206F626A3C3C2F547970652F436174616C6F672F50616765732032203020523E3E656E646F626A0A322030206F626A3C3C2F547970652F50616765732F4B6964735B33203020525D2F436F756E7420313E3E656E646F626A0A332030206F626A3C3C2F547970652F506167652F506172656E742032203020522F4D65646961426F785B30203020323030203130305D3E3E656E646F626A0A747261696C65723C3C2F526F6F742031203020523E3E0A2525454F460A, '文件')
GO
INSERT INTO 合同附件 (合同编号, 文件名, 文件类型, 附件, updatedate, CzyDH) VALUES
    ('HT2024-001', '验收标准', 'txt', 0xE794B5E6A2AFE9AA8CE694B6E6A087E58786E8A781E59BBDE5AEB6E6A087E58786E380820D0A, '2026-12-01 10:00:00', '0005')
GO
INSERT INTO 合同履行计划表 (合同编号, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期) VALUES
    ('HT2024-001', '设备进场', '三台电梯主机及导轨运抵现场', '2026-12-15', '已全部进场', '陈静', '2026-12-12'),
    ('HT2024-001', '安装调试', '完成安装并通过厂家调试', '2027-03-15', NULL, NULL, NULL),
    ('HT2024-001', '竣工验收', '通过特种设备检验机构验收', '2027-04-30', NULL, NULL, NULL)
GO
INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额, 付款条件) VALUES
    ('HT2024-001', '2026-11-15', 24000, 4000, '签约后预付30%'),
    ('HT2024-001', '2027-03-31', 40000, 40000, '安装调试完成后付50%'),
    ('HT2024-001', '2027-05-31', 16000, 16000, '验收合格后付清尾款')
GO
INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 科目代号, 备注, 作废) VALUES
    ((SELECT MIN(ID) FROM 合同付款计划表 WHERE 合同编号 = 'HT2024-001'), '2026-11-20', 20000, 'HT2024-001-01', '660201', '预付款', 0)
GO
INSERT INTO 合同收款计划表 (合同编号, 收款日期, 收款金额, 余额, 收款条件) VALUES
    ('HT2024-003', '2026-07-01', 30000, 0, '首期租金'),
    ('HT2024-003', '2027-01-01', 30000, 30000, '第二期租金')
GO
INSERT INTO 合同收款记录 (合同收款计划ID, 科目代号) VALUES
    ((SELECT MIN(ID) FROM 合同收款计划表 WHERE 合同编号 = 'HT2024-003'), '6051')
GO
-- Budget plans: scheme YS01 (step by step: 财务部 GW003, then 总公司 GW001)
-- and YS02 (parallel, under annual control); 阳光花园管理处's plan of this
-- year waits at 李娜 0003, 工程部's second plan at 李娜 and 张伟 0001 at once.
-- 工程部's approved plan YS-0104 follows YS01. Account names of the schemes
-- are the chart's.
UPDATE 预算体系明细表 SET 科目名称 = (SELECT k.科目名称 FROM 财务科目 k WHERE k.科目代号 = 预算体系明细表.明细科目代号)
    WHERE 科目名称 IS NULL
GO
INSERT INTO 预算体系索引 (体系编号, 部门类别代号, 起始日期, 终止日期, 平行审批, 预算控制) VALUES
    ('YS01', NULL, '2020-01-01', NULL, 0, '月度控制'),
    ('YS02', NULL, '2020-01-01', NULL, 1, '年度控制')
GO
INSERT INTO 预算体系明细表 (体系ID, 明细科目代号, 科目名称)
    SELECT ID, '6602', '管理费用' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
    UNION ALL SELECT ID, '660201', '办公费' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
    UNION ALL SELECT ID, '660202', '差旅费' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
    UNION ALL SELECT ID, '660203', '修理费' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
GO
INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号)
    SELECT ID, 1, '0102', 'GW003' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
    UNION ALL SELECT ID, 2, '01', 'GW001' FROM 预算体系索引 WHERE 体系编号 IN ('YS01', 'YS02')
GO
UPDATE 预算计划 SET 预算体系编号 = 'YS01', 审核状态 = '审核通过', 审批环节序号 = 2 WHERE 计划编号 = 'YS-0104'
GO
UPDATE 预算详细 SET 年度预算总额 = 12 * 一月 WHERE 计划编号 = 'YS-0104'
GO
INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 预算体系编号, 审核状态, 审核通过, 审批环节序号, updatedate, czydh) VALUES
    ('YS-0105-01', '0105', YEAR(GETDATE()), 'YS01', '审核中', 0, 1, GETDATE(), '0006'),
    ('YS-0104-02', '0104', YEAR(GETDATE()), 'YS02', '审核中', 0, NULL, GETDATE(), '0005')
GO
INSERT INTO 预算详细 (计划编号, 序, 科目代码, 公式, 数据来源, 年度预算总额, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月, 十月, 十一月, 十二月, 备注) VALUES
    ('YS-0105-01', 1, '6602', 'R2E+R3E', '支出预算', 36000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, NULL),
    ('YS-0105-01', 2, '660201', NULL, '支出预算', 12000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, NULL),
    ('YS-0105-01', 3, '660203', NULL, '支出预算', 24000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, '含电梯维保'),
    ('YS-0104-02', 1, '660201', NULL, '支出预算', 6000, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, NULL),
    ('YS-0104-02', 2, '660203', NULL, '支出预算', 30000, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, '含管网改造')
GO
INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 审批记录, 是否通过, 审核日期, updatedate, czydh) VALUES
    ('YS-0104', 1, '0102', 'GW003', '同意', 1, GETDATE(), GETDATE(), '0003'),
    ('YS-0104', 2, '01', 'GW001', '同意', 1, GETDATE(), GETDATE(), '0001'),
    ('YS-0105-01', 1, '0102', 'GW003', NULL, 0, NULL, GETDATE(), '0006'),
    ('YS-0104-02', 1, '0102', 'GW003', NULL, 0, NULL, GETDATE(), '0005'),
    ('YS-0104-02', 2, '01', 'GW001', NULL, 0, NULL, GETDATE(), '0005')
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '预算计划审批', 1)
GO
-- Budget adjustments: route TZLJ01 (财务部 GW003 at 10, 总公司 GW001 at 20);
-- 阳光花园管理处's request waits at GW003, where 刘洋 0004 (GW008) acts for
-- 李娜 0003 by delegation; an earlier request of the same plan is approved.
INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES
    ('TZLJ01', 10, '0102', 'GW003'),
    ('TZLJ01', 20, '01', 'GW001')
GO
INSERT INTO 预算调整审批单 (调整单编号, 预算计划编号, 部门代号, 类型, 事由, 拟调整科目代号, 拟调整月份, 制单人, 提交审批日期,
                         追加支出金额, 追加收入金额, 年度利润, 年度利润变动额, 审批路径编号, 备注, 状态, 是否通过, 审批日期, CzyDH, updatedate) VALUES
    ('TZ-0105-01', 'YS-0105-01', '0105', '追加预算', '电梯大修', '660203', '六月', '杨磊', GETDATE(),
     5000, 2000, 18000, -3000, 'TZLJ01', NULL, '审批中', NULL, NULL, '0006', GETDATE()),
    ('TZ-0105-00', 'YS-0105-01', '0105', '调减预算', '办公费节约', '660201', '三月', '杨磊', '2026-03-02',
     -200, 0, 21200, 200, 'TZLJ01', '一季度调整', '已批准', 1, '2026-03-05', '0001', '2026-03-05 16:00:00')
GO
INSERT INTO 预算调整详细 (调整单编号, 预算调整ID, 科目代码, 科目名称, 月份, 原预算金额, 累计预算余额, 拟调整预算额, 支出增减额, 收入增减额, 支出项)
    SELECT '调整单编号', ID, '660203', '修理费', '六月', 2000, 1500, 7000, 5000, 0, 1 FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'
    UNION ALL SELECT '调整单编号', ID, '6051', '其他业务收入', '六月', 0, 0, 2000, 0, 2000, 0 FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'
    UNION ALL SELECT '调整单编号', ID, '660201', '办公费', '三月', 1000, 400, 800, -200, 0, 1 FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-00'
GO
UPDATE 预算调整详细 SET 调整单编号 = (SELECT a.调整单编号 FROM 预算调整审批单 a WHERE a.ID = 预算调整详细.预算调整ID)
    WHERE 调整单编号 = '调整单编号'
GO
INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录, 是否通过, 审核日期, 审批人, CzyDH, updatedate)
    SELECT ID, 'TZLJ01', 10, '0102', 'GW003', NULL, 0, NULL, NULL, '0006', GETDATE() FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'
    UNION ALL SELECT ID, 'TZLJ01', 10, '0102', 'GW003', '同意', 1, '2026-03-03 10:00:00', '李娜', '0003', '2026-03-03 10:00:00' FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-00'
    UNION ALL SELECT ID, 'TZLJ01', 20, '01', 'GW001', '同意', 1, '2026-03-05 16:00:00', '张伟', '0001', '2026-03-05 16:00:00' FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-00'
GO
INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES
    ('GW003', 'GW008', '预算调整审批', '2024-01-01', '2030-12-31')
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '预算调整审批', 1),
    ('G04', '预算调整审批', 1)
GO

-- Document bodies: every demo document shows a short real body
-- (rich text, one with a table; one HTML form with its fields filled)
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da2025\''c4\''ea\''c7\''e5\''c3\''f7\''bd\''da\''b7\''c5\''bc\''d9\''b0\''b2\''c5\''c5\''b5\''c4\''cd\''a8\''d6\''aa\b0\fs24
\par\pard    \''b8\''f7\''b2\''bf\''c3\''c5\''a1\''a2\''b8\''f7\''b9\''dc\''c0\''ed\''b4\''a6\''a3\''ba
\par\pard    \''b8\''f9\''be\''dd\''b9\''fa\''bc\''d2\''d3\''d0\''b9\''d8\''b9\''e6\''b6\''a8\''a3\''ac\''cf\''d6\''bd\''ab2025\''c4\''ea\''c7\''e5\''c3\''f7\''bd\''da\''b7\''c5\''bc\''d9\''b0\''b2\''c5\''c5\''cd\''a8\''d6\''aa\''c8\''e7\''cf\''c2\''a3\''ba
\trowd\trgaph108\trleft-108\cellx3600\cellx7800\pard\intbl \''c8\''d5\''c6\''da\cell \''b0\''b2\''c5\''c5\cell \row
\pard\intbl 4\''d4\''c24\''c8\''d5\''a3\''a8\''d0\''c7\''c6\''da\''ce\''e5\''a3\''a9\''d6\''c14\''d4\''c26\''c8\''d5\''a3\''a8\''d0\''c7\''c6\''da\''c8\''d5\''a3\''a9\cell \''b7\''c5\''bc\''d9\''a3\''ac\''b9\''b23\''cc\''ec\cell \row
\pard\intbl 4\''d4\''c27\''c8\''d5\''a3\''a8\''d0\''c7\''c6\''da\''d2\''bb\''a3\''a9\cell \''d5\''fd\''b3\''a3\''c9\''cf\''b0\''e0\cell \row
\par\pard    \''bd\''da\''c8\''d5\''c6\''da\''bc\''e4\''b8\''f7\''b9\''dc\''c0\''ed\''b4\''a6\''d0\''eb\''b0\''b2\''c5\''c5\''d6\''b5\''b0\''e0\''c8\''cb\''d4\''b1\''a3\''ac\''c8\''b7\''b1\''a3\''d0\''a1\''c7\''f8\''b0\''b2\''c8\''ab\''a1\''a3
\par\qr \''d7\''dc\''be\''ad\''c0\''ed\''b0\''ec\''b9\''ab\''ca\''d2
\par\qr 2025\''c4\''ea3\''d4\''c220\''c8\''d5
\par
}' WHERE 编号 = '总办202503-0001' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da\''c6\''f4\''d3\''c3\''d0\''c2\''b0\''e6\''b0\''ec\''b9\''ab\''cf\''b5\''cd\''b3\''b5\''c4\''b9\''ab\''b8\''e6\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''d0\''c2\''b0\''e6\''b0\''ec\''b9\''ab\''cf\''b5\''cd\''b3\''d7\''d42025\''c4\''ea4\''d4\''c21\''c8\''d5\''c6\''f0\''c6\''f4\''d3\''c3\''a3\''ac\''ca\''d5\''ce\''c4\''a1\''a2\''b7\''a2\''ce\''c4\''a1\''a2\''c9\''f3\''c5\''fa\''be\''f9\''d4\''da\''d0\''c2\''cf\''b5\''cd\''b3\''d6\''d0\''b0\''ec\''c0\''ed\''a1\''a3
\par\pard    \''ca\''b9\''d3\''c3\''d6\''d0\''c8\''e7\''d3\''d0\''ce\''ca\''cc\''e2\''a3\''ac\''c7\''eb\''d3\''eb\''d7\''dc\''be\''ad\''c0\''ed\''b0\''ec\''b9\''ab\''ca\''d2\''c1\''aa\''cf\''b5\''a1\''a3
\par\qr \''d7\''dc\''be\''ad\''c0\''ed\''b0\''ec\''b9\''ab\''ca\''d2
\par
}' WHERE 编号 = '总办202503-0002' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da\''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''cd\''e2\''c7\''bd\''ce\''ac\''d0\''de\''b5\''c4\''c7\''eb\''ca\''be\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b03\''b6\''b0\''a1\''a25\''b6\''b0\''cd\''e2\''c7\''bd\''b4\''c9\''d7\''a9\''b6\''e0\''b4\''a6\''bf\''d5\''b9\''c4\''cd\''d1\''c2\''e4\''a3\''ac\''b4\''e6\''d4\''da\''b0\''b2\''c8\''ab\''d2\''fe\''bb\''bc\''a3\''ac\''c4\''e2\''c7\''eb\''d7\''a8\''d2\''b5\''b5\''a5\''ce\''bb\''ce\''ac\''d0\''de\''a3\''ac\''d4\''a4\''cb\''e3\''d4\''bc8\''cd\''f2\''d4\''aa\''a1\''a3
\par\pard    \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3
\par\qr \''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''b9\''dc\''c0\''ed\''b4\''a6
\par
}' WHERE 编号 = '阳光202503-0001' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da\''b9\''ba\''d6\''c3\''ce\''ac\''d0\''de\''bc\''ec\''b2\''e2\''c9\''e8\''b1\''b8\''b5\''c4\''c7\''eb\''ca\''be\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''ce\''aa\''cc\''e1\''b8\''df\''c9\''e8\''b1\''b8\''ce\''ac\''d0\''de\''d0\''a7\''c2\''ca\''a3\''ac\''b9\''a4\''b3\''cc\''b2\''bf\''c4\''e2\''b9\''ba\''d6\''c3\''d2\''d4\''cf\''c2\''bc\''ec\''b2\''e2\''c9\''e8\''b1\''b8\''a3\''ba
\trowd\trgaph108\trleft-108\cellx3000\cellx4500\cellx6700\pard\intbl \''c9\''e8\''b1\''b8\''c3\''fb\''b3\''c6\cell \''ca\''fd\''c1\''bf\cell \''b9\''c0\''bc\''db\''a3\''a8\''d4\''aa\''a3\''a9\cell \row
\pard\intbl \''ba\''ec\''cd\''e2\''b2\''e2\''ce\''c2\''d2\''c7\cell 2\''cc\''a8\cell 3600\cell \row
\pard\intbl \''be\''f8\''d4\''b5\''b5\''e7\''d7\''e8\''b2\''e2\''ca\''d4\''d2\''c7\cell 1\''cc\''a8\cell 2800\cell \row
\par\pard    \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3
\par\qr \''b9\''a4\''b3\''cc\''b2\''bf
\par
}' WHERE 编号 = '工程202503-0001' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da\''d4\''f6\''b2\''b9\''bf\''cd\''b7\''fe\''c8\''cb\''d4\''b1\''b1\''e0\''d6\''c6\''b5\''c4\''c7\''eb\''ca\''be\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''c8\''eb\''d7\''a1\''c2\''ca\''d2\''d1\''b4\''ef\''be\''c5\''b3\''c9\''a3\''ac\''cf\''d6\''d3\''d0\''bf\''cd\''b7\''fe\''c8\''cb\''d4\''b1\''b2\''bb\''d7\''e3\''a3\''ac\''c4\''e2\''d4\''f6\''b2\''b9\''bf\''cd\''b7\''fe\''c8\''cb\''d4\''b12\''c3\''fb\''a1\''a3
\par\pard    \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3
\par\qr \''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''b9\''dc\''c0\''ed\''b4\''a6
\par
}' WHERE 编号 = '阳光202503-0002' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da\''b8\''fc\''bb\''bb\''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''b6\''fe\''b4\''ce\''b9\''a9\''cb\''ae\''cb\''ae\''b1\''c3\''b5\''c4\''c7\''eb\''ca\''be\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''b6\''fe\''b4\''ce\''b9\''a9\''cb\''ae2\''ba\''c5\''cb\''ae\''b1\''c3\''d4\''cb\''d0\''d0\''d2\''d1\''c2\''fa\''ca\''ae\''c4\''ea\''a3\''ac\''bd\''fc\''c6\''da\''b6\''e0\''b4\''ce\''b9\''ca\''d5\''cf\''a3\''ac\''c4\''e2\''d3\''e8\''b8\''fc\''bb\''bb\''a3\''ac\''b7\''d1\''d3\''c3\''d4\''bc1.5\''cd\''f2\''d4\''aa\''a1\''a3
\par\pard    \''cd\''d7\''b7\''f1\''a3\''ac\''c7\''eb\''c5\''fa\''ca\''be\''a1\''a3
\par\qr \''b9\''a4\''b3\''cc\''b2\''bf
\par
}' WHERE 编号 = '工程202503-0002' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da2025\''c4\''ea\''b5\''da\''d2\''bb\''bc\''be\''b6\''c8\''b7\''d1\''d3\''c3\''d4\''a4\''cb\''e3\''d6\''b4\''d0\''d0\''c7\''e9\''bf\''f6\''b5\''c4\''b1\''a8\''b8\''e6\b0\fs24
\par\pard    \''b9\''ab\''cb\''be\''c1\''ec\''b5\''bc\''a3\''ba
\par\pard    \''b5\''da\''d2\''bb\''bc\''be\''b6\''c8\''b8\''f7\''b2\''bf\''c3\''c5\''b7\''d1\''d3\''c3\''d4\''a4\''cb\''e3\''d6\''b4\''d0\''d0\''c2\''ca\''ce\''aa23%\''a3\''ac\''d7\''dc\''cc\''e5\''d5\''fd\''b3\''a3\''a3\''bb\''b9\''a4\''b3\''cc\''b2\''bf\''ce\''ac\''d0\''de\''b7\''d1\''d3\''c3\''d6\''b4\''d0\''d0\''c6\''ab\''bf\''ec\''a3\''ac\''c7\''eb\''b9\''d8\''d7\''a2\''a1\''a3
\par\qr \''b2\''c6\''ce\''f1\''b2\''bf
\par
}' WHERE 编号 = '财务202503-0001' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''a4\''d7\''f7\''c1\''aa\''cf\''b5\''b5\''a5\''a3\''ba\''b6\''fe\''b4\''ce\''b9\''a9\''cb\''ae\''cb\''ae\''cf\''e4\''c7\''e5\''cf\''b4\''b0\''b2\''c5\''c5\b0\fs24
\par\pard    \''b9\''a4\''b3\''cc\''b2\''bf\''b6\''a8\''d3\''da3\''d4\''c228\''c8\''d5\''b6\''d4\''d1\''f4\''b9\''e2\''bb\''a8\''d4\''b0\''b6\''fe\''b4\''ce\''b9\''a9\''cb\''ae\''cb\''ae\''cf\''e4\''bd\''f8\''d0\''d0\''c7\''e5\''cf\''b4\''a3\''ac\''b5\''b1\''c8\''d59\''ca\''b1\''d6\''c115\''ca\''b1\''cd\''a3\''cb\''ae\''a3\''ac\''c7\''eb\''b9\''dc\''c0\''ed\''b4\''a6\''cc\''e1\''c7\''b0\''cd\''a8\''d6\''aa\''d2\''b5\''d6\''f7\''a1\''a3
\par\qr \''b9\''a4\''b3\''cc\''b2\''bf
\par
}' WHERE 编号 = '工程202503-0003' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 文件内容 = '{\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \''cb\''ce\''cc\''e5;}}
\viewkind4\uc1\pard\qc\lang2052\f0\b\fs32 \''b9\''d8\''d3\''da2024\''c4\''ea\''b6\''c8\''cf\''fb\''b7\''c0\''bc\''ec\''b2\''e9\''b5\''c4\''b9\''ab\''b8\''e6\b0\fs24
\par\pard    2024\''c4\''ea12\''d4\''c2\''bd\''ab\''bf\''aa\''d5\''b9\''c4\''ea\''b6\''c8\''cf\''fb\''b7\''c0\''bc\''ec\''b2\''e9\''a3\''ac\''c7\''eb\''b8\''f7\''b9\''dc\''c0\''ed\''b4\''a6\''d7\''f6\''ba\''c3\''d7\''bc\''b1\''b8\''a1\''a3
\par\qr \''d7\''dc\''be\''ad\''c0\''ed\''b0\''ec\''b9\''ab\''ca\''d2
\par
}' WHERE 编号 = '总办202412-0005' AND 文件内容 IS NULL
GO
UPDATE XZ文件记录 SET 模板类型 = 'HTML', 文件内容 = '<DIV style="FONT-FAMILY: 宋体"><P align=center><B>关于两处管理处共用保洁设备的请示</B></P><TABLE style="WIDTH: 16cm" cellSpacing=0 border=1><TBODY><TR><TD>申请部门</TD><TD><INPUT value=翠湖花园管理处 name=sqbm></TD><TD>申请日期</TD><TD><INPUT value=2025-03-23 name=sqrq></TD></TR><TR><TD>设备名称</TD><TD><INPUT value=洗地机 name=sbmc></TD><TD>数量</TD><TD><INPUT value=1台 name=sl></TD></TR><TR><TD>共用单位</TD><TD colSpan=3><INPUT style="WIDTH: 10cm" value=翠湖花园管理处、阳光花园管理处 name=gydw></TD></TR><TR><TD>说明</TD><TD colSpan=3><TEXTAREA name=sm rows=3 cols=50>两处管理处相距较近，洗地机按周轮流使用，由翠湖花园管理处保管。</TEXTAREA></TD></TR></TBODY></TABLE></DIV>', 文件修改内容 = '<DIV style="FONT-FAMILY: 宋体"><P align=center><B>关于两处管理处共用保洁设备的请示</B></P><TABLE style="WIDTH: 16cm" cellSpacing=0 border=1><TBODY><TR><TD>申请部门</TD><TD><INPUT value=翠湖花园管理处 name=sqbm></TD><TD>申请日期</TD><TD><INPUT value=2025-03-23 name=sqrq></TD></TR><TR><TD>设备名称</TD><TD><INPUT value=洗地机 name=sbmc></TD><TD>数量</TD><TD><INPUT value=1台 name=sl></TD></TR><TR><TD>共用单位</TD><TD colSpan=3><INPUT style="WIDTH: 10cm" value=翠湖花园管理处、阳光花园管理处 name=gydw></TD></TR><TR><TD>说明</TD><TD colSpan=3><TEXTAREA name=sm rows=3 cols=50>两处管理处相距较近，洗地机按周轮流使用，由翠湖花园管理处保管。</TEXTAREA></TD></TR></TBODY></TABLE></DIV>' WHERE 编号 = '翠湖202503-0001' AND 文件内容 IS NULL
GO

-- Objective data: one item per department summing its claims over the period,
-- one shared-data item; 财务部 collects both, and 财务人员 (G04) may set up and collect
INSERT INTO KG客观数据设置 (K编号, K名称, 对象类别, 流水号, 运算公式, 默认值, 数据格式, 采集部门, 开始日期, 终止日期, 共用数据) VALUES
    ('K-000001', '部门报销金额', '部门', 1, '[Y-000001]/1000', '0', '0.00', '0102 财务部', NULL, NULL, 0),
    ('K-000002', '公司报销总额', '部门', 2, '[Y-000002]/10000', '0', '0.00', '0102 财务部', NULL, NULL, 1)
GO
INSERT INTO KG原始数据设置 (Y编号, Y名称, Select语句, Where语句, Group语句, 对象编号字段, 对象名称字段, 数据字段, 默认值, 参数数据格式, K编号, 流水号, CzyDH, UpdateDate) VALUES
    ('Y-000001', '报销金额合计', 'SELECT a.部门代号, b.职能部门名称, SUM(a.金额) AS JE FROM 报销单表 a, 职能部门new b',
     'WHERE a.部门代号 = b.职能部门编号 AND a.报销日期 BETWEEN ''@参数1'' AND ''@参数2''',
     'GROUP BY a.部门代号, b.职能部门名称', '部门代号', '职能部门名称', 'JE', '0', 'YYYY-MM-DD', 'K-000001', 1, '0003', '2026-12-01'),
    ('Y-000002', '公司报销合计', 'SELECT SUM(金额) AS JE FROM 报销单表',
     'WHERE 报销日期 BETWEEN ''@参数1'' AND ''@参数2''',
     '', '', '', 'JE', '0', 'YYYY-MM-DD', 'K-000002', 2, '0003', '2026-12-01')
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G04', '客观数据管理', 1),
    ('G04', '客观数据采集', 1),
    ('G04', '客观数据设置', 1)
GO

-- Company files and work logs: three files uploaded by 张伟 (0001), the log
-- routes of categories 03 (two levels) and 02 (one level), and 杨磊's logs
INSERT INTO 公司文件信息 (编号, 文件类别, 文件名称, 摘要, 关键字, 文件级别, 上传人工号, 上传日期, 文件下载, 文件, 附件后缀) VALUES
    ('WJ2026-001', '管理制度', '物业服务管理规定', '物业服务的基本要求与考核办法', '服务 考核', 1, '0001', '2026-11-02 09:30:00', 0, 0x255044462D312E310A312030206F626A3C3C2F547970652F436174616C6F672F50616765732032203020523E3E656E646F626A0A322030206F626A3C3C2F547970652F50616765732F4B6964735B33203020525D2F436F756E7420313E3E656E646F626A0A332030206F626A3C3C2F547970652F506167652F506172656E742032203020522F4D65646961426F785B30203020323030203130305D3E3E656E646F626A0A747261696C65723C3C2F526F6F742031203020523E3E0A2525454F460A, 'pdf'),
    ('WJ2026-002', '合同范本', '保洁外包合同范本', '保洁服务外包合同的标准文本', '合同 保洁', 2, '0001', '2026-11-16 14:05:00', 1, 0x504B0304140000000000, 'docx'),
    ('WJ2026-003', '通知', '年终考核通知', '年终考核的安排', '考核', 3, '0001', '2026-12-01 10:00:00', 1, 0xE585B3E4BA8EE5B9B4E7BB88E88083E6A0B8E5B7A5E4BD9CE79A84E9809AE79FA50AE59084E983A8E997A8E8AFB7E4BA8EE69CACE69C88E5BA95E5898DE68F90E4BAA4E88083E6A0B8E69D90E69699E380820A, 'txt')
GO
INSERT INTO 工作日志审批路径 (路径代号, 单级流转, 部门类别代号) VALUES
    ('RZ03', 0, '03'),
    ('RZ02', 1, '02')
GO
INSERT INTO 工作日志审批路径详细 (路径ID, 审批环节序号, 部门代号, 岗位代号)
    SELECT ID, 1, '0101', 'GW002' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ03'
    UNION ALL SELECT ID, 2, '01', 'GW001' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ03'
    UNION ALL SELECT ID, 1, '0101', 'GW002' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02'
    UNION ALL SELECT ID, 2, '01', 'GW001' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02'
GO
INSERT INTO office工作日志 (日期, 操作员工号, 天气, 温度, 自查情况, 自查时间, 自查时间点, 整改情况, 复查时间, 复查人, 部门, 岗位, 提交日期) VALUES
    ('2026-12-10', '0006', '晴', '8', '3栋电梯厅照明两处不亮，要求工程部当日修复', '上午', '10:20:00', '已报修，下午修复', '2026-12-11', '0009', '0105', 'GW006', '2026-12-10')
GO
INSERT INTO office工作日志 (日期, 操作员工号, 天气, 温度, 自查情况, 自查时间, 自查时间点, 部门, 岗位) VALUES
    (substring(getdate(), 1, 10), '0006', '多云', '6', '小区巡查：绿化带有积水，要求保洁清理', '下午', '15:00:00', '0105', 'GW006')
GO
INSERT INTO 工作日志流转情况 (日志ID, 环节序号, 部门代号, 岗位代号)
    SELECT ID, 1, '0101', 'GW002' FROM office工作日志 WHERE 操作员工号 = '0006' AND 提交日期 IS NOT NULL
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '工作日志', 1),
    ('G02', '工作日志阅处', 1)
GO

-- Attendance and personal planner: dated from the server's today, so the
-- demo never ages. 0006 and 0009 work the fixed day shift, 0010 has a
-- schedule with a night shift starting today; clock K02's place mapping ended.
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '留言板', 1),
    ('G03', '留言板', 1),
    ('G02', '员工考勤情况查看', 1),
    ('G02', '员工排班及出勤情况', 1)
GO
INSERT INTO 常日班上下班时间设置 (上班时间, 下班时间) VALUES ('1900-01-01 08:30:00', '1900-01-01 17:30:00')
GO
INSERT INTO 员工考勤部门设置 (员工编号, 常日班, 设置日期, 终止日期) VALUES
    ('0006', 1, '2015-01-01', NULL),
    ('0009', 1, '2023-01-01', NULL)
GO
INSERT INTO 员工工作时间表 (工号, 日期, 上班时间, 下班时间, 班次代号, 休假)
    SELECT '0010', strftime('%Y%m%d', getdate(), '-2 days'), NULL, NULL, 'XX', 1
    UNION ALL SELECT '0010', strftime('%Y%m%d', getdate(), '-1 days'), strftime('%Y%m%d', getdate(), '-1 days') || ' 08:00', strftime('%Y%m%d', getdate(), '-1 days') || ' 17:00', 'BB', 0
    UNION ALL SELECT '0010', strftime('%Y%m%d', getdate()), strftime('%Y%m%d', getdate()) || ' 22:00', strftime('%Y%m%d', getdate(), '+1 days') || ' 06:00', 'YB', 0
GO
INSERT INTO 年度假期设置 (年月, 日期, 类型)
    WITH RECURSIVE d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < 31)
    SELECT CAST(strftime('%Y%m', getdate()) AS INTEGER), n, '双休日' FROM d
    WHERE strftime('%m', strftime('%Y-%m-%d', getdate(), 'start of month', '+' || (n - 1) || ' days')) = strftime('%m', getdate())
      AND strftime('%w', strftime('%Y-%m-%d', getdate(), 'start of month', '+' || (n - 1) || ' days')) IN ('0', '6')
GO
INSERT INTO 考勤机对应部门设置 (考勤机编号, 安装地点, 终止日期) VALUES
    ('K01', '阳光花园大门', NULL),
    ('K02', '工程部值班室', '2024-12-31')
GO
INSERT INTO 考勤机数据 (CodeNo, 时间, 考勤机编号)
    SELECT '0006', strftime('%Y-%m-%d', getdate()) || ' 08:01:10', 'K01'
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate()) || ' 08:01:40', 'K01'
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate()) || ' 12:02:00', 'K01'
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate()) || ' 13:30:00', 'K02'
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate(), '-1 days') || ' 08:05:00', 'K01'
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate(), '-1 days') || ' 17:40:00', 'K01'
    UNION ALL SELECT '0009', strftime('%Y-%m-%d', getdate()) || ' 08:20:00', 'K01'
    UNION ALL SELECT '0010', strftime('%Y-%m-%d', getdate(), '-1 days') || ' 07:55:00', 'K02'
    UNION ALL SELECT '0010', strftime('%Y-%m-%d', getdate(), '-1 days') || ' 17:10:00', 'K02'
    UNION ALL SELECT '0010', strftime('%Y-%m-%d', getdate()) || ' 00:00:00', 'K02'
GO
INSERT INTO 考勤类别 (考勤类别编号, 类别, 扣减, 调休单) VALUES
    ('01', '出勤', 0, 0),
    ('02', '缺勤', 1, 0)
GO
INSERT INTO 考勤项目 (考勤项目编号, 考勤项目, 考勤类别, 考勤方式) VALUES
    ('A01', '迟到', '02', '次'),
    ('A02', '早退', '02', '次'),
    ('B01', '加班', '01', '小时')
GO
INSERT INTO 考勤机数据匹配信息 (工号, 考勤日期, 实际上班, 实际下班, 匹配情况)
    SELECT '0006', strftime('%Y-%m-%d', getdate(), '-1 days'), strftime('%Y-%m-%d', getdate(), '-1 days') || ' 08:05:00', strftime('%Y-%m-%d', getdate(), '-1 days') || ' 17:40:00', '上下班打卡齐全'
GO
INSERT INTO 考勤机数据匹配信息详细 (匹配ID, 考勤项目代号, 数量, 情况说明)
    SELECT id, '00', 1, '按时上班' FROM 考勤机数据匹配信息 WHERE 工号 = '0006'
    UNION ALL SELECT id, 'B01', 0.5, '下班后处理报修' FROM 考勤机数据匹配信息 WHERE 工号 = '0006'
GO
INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言)
    SELECT '0006', strftime('%Y-%m-%d', getdate()), '09:00', NULL, '管理处晨会', 0, 0
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate()), '14:00', '15:00', '检查绿化养护', 1, 0
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate()), '10:00', '11:30', '外墙维修现场勘查', 0, 1
    UNION ALL SELECT '0006', strftime('%Y-%m-%d', getdate(), '+1 days'), '13:30', '17:00', '年假', 1, 1
GO

-- Fee statistics: besides this year's monthly bills, 王五 (10栋201室) has
-- bills of last year ({Y-1}) and of next year ({Y+1}): paid in their
-- month, paid ahead, paid on 31 December at night, paid on 1 January at
-- midnight, a credit, and unpaid.
UPDATE FWXZK SET FWXZ_ID = 1 WHERE FWXZ_DH = '01'
GO
UPDATE FWXZK SET FWXZ_ID = 2 WHERE FWXZ_DH = '02'
GO
UPDATE 楼表 SET 路 = '阳光路', 弄 = '88', 支弄 = '0', 号 = '10' WHERE L_ID = 1
GO
UPDATE 楼表 SET 路 = '阳光路', 弄 = '88', 支弄 = '0', 号 = '9' WHERE L_ID = 2
GO
INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ, FWXZ_DH) VALUES
    (1005, '01', '{Y-1}10', 190, '{Y-1}-10-10 09:00:00.000', '01'),
    (1005, '01', '{Y-1}11', 190, '{Y-1}-10-20 10:00:00.000', '01'),
    (1005, '01', '{Y-1}12', 190, '{Y-1}-12-31 14:30:00.000', '01'),
    (1005, '01', '{Y+1}01', 190, '{Y}-12-31 23:59:00.000', '01'),
    (1005, '01', '{Y+1}02', 190, '{Y}-01-01 00:00:00.000', '01'),
    (1005, '01', '{Y+1}03', 190, NULL, '01'),
    (1005, '03', '{Y-1}12', 150, '{Y-1}-11-15 10:00:00.000', '01'),
    (1005, '03', '{Y+1}03', 150, '{Y}-03-05 11:00:00.000', '01'),
    (1005, '03', '{Y+1}04', -50, '{Y}-03-05 11:00:00.000', '01')
GO
GO

-- Evaluation set-up, scorers and sheets. 人力资源部 (0103, post GW004, held
-- by 王芳 0002 as her second post) is responsible for two systems:
--   KP01 管理处季度考核 evaluates the two management offices 0105 and 0106
--   with three items: 服务质量 (scored directly, full mark 100, with a
--   self-summary; superiors: 总经理 for every object, weight 60; independent:
--   财务部经理, weight 40; one region of both offices), 费用控制 (objective,
--   from K-000001, scored by value ranges) and 安全管理 (scored by grade
--   优/良/中/差, full mark 优; the office's own head as superior, peers 20
--   and self 10), and the result grades 优秀/良好/合格/不合格;
--   KP02 客服岗位月度考核 evaluates the posts GW012 and GW011, holders of
--   the category 01 (正式员工) only.
-- The group G02 (the heads of department and offices) gets the evaluation
-- menu, so 王芳 sets up and organises at GW004 and the heads score.
INSERT INTO 员工工号编码规则名称 (类别码, 编码类别名称) VALUES
    ('01', '正式员工'),
    ('02', '临时员工')
GO
INSERT INTO 员工类别 (类别码, 类别名称) VALUES
    ('01', '正式员工'),
    ('02', '临时员工')
GO
INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES
    ('01', '建材供应'),
    ('02', '工程服务'),
    ('03', '保洁服务')
GO
UPDATE 供方信息 SET 类别 = '01' WHERE 供应商编号 = 'GF001'
GO
UPDATE 供方信息 SET 类别 = '02' WHERE 供应商编号 IN ('GF002', 'GF009')
GO
UPDATE 供方信息 SET 类别 = '03' WHERE 供应商编号 = 'GF003'
GO
INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES
    ('G02', '考评处理', 1),
    ('G02', '组织考评', 1),
    ('G02', '被考评者小结输入', 1),
    ('G02', '考评数据输入', 1),
    ('G02', '考评结果显示', 1),
    ('G02', '考评结果排序', 1),
    ('G02', '考评结果综合排序', 1),
    ('G02', '考评意见', 1),
    ('G02', '考评平均分统计', 1),
    ('G02', '考评结果比较', 1),
    ('G02', '设置考评体系', 1)
GO
INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 被考核岗位类别代号, 启用日期, 考评负责部门代号, 考评岗位代号, 考评周期要求, 备注, 终止日期, czydh, Updatedate) VALUES
    ('KP01', '管理处季度考核', '针对部门考核', NULL, '2026-01-01', '0103', 'GW004', '每季度末考评一次', NULL, NULL, '0002', '2026-01-05 09:00:00'),
    ('KP02', '客服岗位月度考核', '针对岗位考核', '01', '2026-01-01', '0103', 'GW004', '每月末考评一次', NULL, NULL, '0002', '2026-01-05 09:30:00')
GO
INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称, 开始日期)
    SELECT 标识ID, '0105', '阳光花园管理处', '2026-01-05' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, '0106', '翠湖苑管理处', '2026-01-05' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 'GW012', '客服主管', '2026-01-05' FROM 考评体系标识 WHERE 体系编号 = 'KP02'
    UNION ALL SELECT 标识ID, 'GW011', '工程师', '2026-01-05' FROM 考评体系标识 WHERE 体系编号 = 'KP02'
GO
INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 备注, 直接打分, 等级分值, 满分值, 有小结, 上评, 下评, 独评, 互评, 自评, 有互评, 有自评, 本部门互评, 上评权重组成, 下评权重组成, czydh, Updatedate)
    SELECT 标识ID, 'A01', '服务质量', '主观数据', '无', '业户满意度、报修处理及时率和投诉处理情况', 40, '', 1, 0, '100', 1, 60, 0, 40, 0, 0, 0, 0, 0, '100|0|0', NULL, '0002', '2026-01-05 09:10:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 'A02', '费用控制', '客观数据', 'K-000001 部门报销金额', '按本期部门报销金额（千元）计分', 30, '', 0, 0, '100', 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, '0002', '2026-01-05 09:12:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 'A03', '安全管理', '主观数据', '无', '消防、治安及设备运行安全，无责任事故', 30, '', 0, 1, '优', 0, 70, 0, 0, 20, 10, 1, 1, 0, '0|100|0', NULL, '0002', '2026-01-05 09:14:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 'B01', '工作态度', '主观数据', '无', '服务主动热情，按时完成交办事项', 100, '', 1, 0, '100', 0, 100, 0, 0, 0, 0, 0, 0, 0, '0|100|0', NULL, '0002', '2026-01-05 09:40:00' FROM 考评体系标识 WHERE 体系编号 = 'KP02'
GO
INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 大于等于, 小于, 序, 备注, czydh, Updatedate)
    SELECT 项目ID, NULL, 100, 0, 20, 1, '二万元以内', '0002', '2026-01-05 09:20:00' FROM 考评项目 WHERE 项目名称 = '费用控制'
    UNION ALL SELECT 项目ID, NULL, 80, 20, 50, 2, '二万至五万元', '0002', '2026-01-05 09:20:00' FROM 考评项目 WHERE 项目名称 = '费用控制'
    UNION ALL SELECT 项目ID, NULL, 60, 50, 1000000, 3, '五万元以上', '0002', '2026-01-05 09:20:00' FROM 考评项目 WHERE 项目名称 = '费用控制'
    UNION ALL SELECT 项目ID, '优', 100, NULL, NULL, 1, '', '0002', '2026-01-05 09:22:00' FROM 考评项目 WHERE 项目名称 = '安全管理'
    UNION ALL SELECT 项目ID, '良', 85, NULL, NULL, 2, '', '0002', '2026-01-05 09:22:00' FROM 考评项目 WHERE 项目名称 = '安全管理'
    UNION ALL SELECT 项目ID, '中', 70, NULL, NULL, 3, '', '0002', '2026-01-05 09:22:00' FROM 考评项目 WHERE 项目名称 = '安全管理'
    UNION ALL SELECT 项目ID, '差', 50, NULL, NULL, 4, '', '0002', '2026-01-05 09:22:00' FROM 考评项目 WHERE 项目名称 = '安全管理'
GO
INSERT INTO 考评结果评判标准 (体系标识ID, 排序, 等级, 大于等于, 小于, 备注, czydh, Updatedate)
    SELECT 标识ID, 1, '优秀', 90, 101, '', '0002', '2026-01-05 09:30:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 2, '良好', 80, 90, '', '0002', '2026-01-05 09:30:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 3, '合格', 60, 80, '', '0002', '2026-01-05 09:30:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 4, '不合格', 0, 60, '', '0002', '2026-01-05 09:30:00' FROM 考评体系标识 WHERE 体系编号 = 'KP01'
    UNION ALL SELECT 标识ID, 1, '合格', 60, 101, '', '0002', '2026-01-05 09:45:00' FROM 考评体系标识 WHERE 体系编号 = 'KP02'
    UNION ALL SELECT 标识ID, 2, '不合格', 0, 60, '', '0002', '2026-01-05 09:45:00' FROM 考评体系标识 WHERE 体系编号 = 'KP02'
GO
INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重, 对象组ID, 对象, CzyDH, updatedate)
    SELECT 项目ID, '上评', 'A 全部对象', '01', 'GW001', 100, NULL, NULL, '0002', '2026-01-05 09:50:00' FROM 考评项目 WHERE 项目名称 = '服务质量'
    UNION ALL SELECT 项目ID, '独评', NULL, '0102', 'GW003', 40, NULL, NULL, '0002', '2026-01-05 09:50:00' FROM 考评项目 WHERE 项目名称 = '服务质量'
    UNION ALL SELECT 项目ID, '上评', 'B 本部门对象', '0105', 'GW006', 100, NULL, NULL, '0002', '2026-01-05 09:52:00' FROM 考评项目 WHERE 项目名称 = '安全管理'
    UNION ALL SELECT 项目ID, '上评', 'B 本部门对象', '0105', 'GW006', 100, NULL, NULL, '0002', '2026-01-05 09:54:00' FROM 考评项目 WHERE 项目名称 = '工作态度'
GO
INSERT INTO 考评项目区域对象 (项目ID, 对象, 流水号)
    SELECT 项目ID, '0105 阳光花园管理处|0106 翠湖苑管理处', 1 FROM 考评项目 WHERE 项目名称 = '服务质量'
GO
-- Type-coded sign-offs: operators 0006 (estate 01) and 0002 (administrator),
-- serials of four digits, the eight types, the routes of 004 and 005
-- (王芳, then 张伟), and one property-rights change of 10栋101室 drafted by
-- 杨磊 and sent, its first step answered, with one attachment
UPDATE 楼表 SET sc = 0 WHERE sc IS NULL
GO
UPDATE 室表 SET sc = 0 WHERE sc IS NULL
GO
UPDATE 业主表 SET sc = 0 WHERE sc IS NULL
GO
UPDATE 楼表 SET 路 = '翠湖路', 号 = '1' WHERE L_ID = 3 AND 路 IS NULL
GO
INSERT INTO 用户 (用户代号, 用户名, 管理员) VALUES
    ('0001', '张伟', 0),
    ('0002', '王芳', 1),
    ('0006', '杨磊', 0)
GO
INSERT INTO 操作员小区对照表 (czyid, gyddh) VALUES
    ('0006', '01'),
    ('0002', '01'),
    ('0002', '02')
GO
INSERT INTO 签报文号规则 (流水号位数) VALUES (4)
GO
INSERT INTO 签报类型列表 (类型代号, 类型名称) VALUES
    ('001', '减免'),
    ('002', '收费标准调整'),
    ('003', '业户更名'),
    ('004', '产权变更'),
    ('005', '房屋性质变更'),
    ('006', '报空'),
    ('007', '其他'),
    ('008', '新进户')
GO
INSERT INTO 签报流转列表 (签报类型代号, 顺序, 用户代号, 用户名) VALUES
    ('004', 1, '0002', '王芳'),
    ('004', 2, '0001', '张伟'),
    ('005', 1, '0002', '王芳'),
    ('005', 2, '0001', '张伟')
GO
INSERT INTO 签报情况表 (文号字, 流水号, 签报类型代号, 签报类型, 管理处, 签报事由, 用户代号, 拟稿人, 拟稿日期, 发送, 作废, 结束)
    SELECT '2026004', '0001', '004', '产权变更', '01 阳光花园', '李四将10栋101室出售给周八，申请办理产权变更', '0006', '杨磊',
           strftime('%Y-%m-%d', getdate()), 1, 0, 0
GO
INSERT INTO 签报业主表 (签报文号, s_ID, 原业户, 新业户, 联系电话, 工作单位, 身份证, 购房日期, 进户日期, 起收日期, 迁出日期, 原房屋性质)
    SELECT '20260040001', 201, '李四', '周八', '13800001234', '阳光贸易公司', '310101198001011234',
           strftime('%Y-%m-%d', getdate()), strftime('%Y-%m-%d', getdate()), strftime('%Y-%m-%d', getdate()),
           strftime('%Y-%m-%d', getdate()), '01 住宅'
GO
INSERT INTO 签报原收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 起收日期)
    SELECT ID, '01', '物业管理费', 106.5, 106.5, '2024-01-01' FROM 签报业主表 WHERE 签报文号 = '20260040001'
    UNION ALL SELECT ID, '03', '停车费', 150, 150, '2024-01-01' FROM 签报业主表 WHERE 签报文号 = '20260040001'
GO
INSERT INTO 签报新收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 调整日期)
    SELECT ID, '01', '物业管理费', 106.5, 106.5, strftime('%Y-%m-%d', getdate()) FROM 签报业主表 WHERE 签报文号 = '20260040001'
GO
INSERT INTO 签报流转情况表 (签报文号, 顺序, 用户代号, 用户名, 意见, 日期, 同意)
    SELECT '20260040001', 1, '0002', '王芳', '同意', strftime('%Y-%m-%d 10:30:00', getdate()), 1
    UNION ALL SELECT '20260040001', 2, '0001', '张伟', NULL, NULL, NULL
GO
INSERT INTO 签报附件情况表 (签报文号, 附件名称, 文件名, 内容) VALUES
    ('20260040001', '房产证复印件', '房产证.txt', 0xE688BFE4BAA7E8AF81E5A48DE58DB0E4BBB6EFBC9AE998B3E58589E8B7AF3838E5BC843130E58FB7313031E5AEA4EFBC8CE4BAA7E69D83E4BABAE591A8E585ABE380820D0A)
GO
-- Contract payments: 阳光花园管理处's landscaping contract with three
-- instalments around today (the first half paid, the second due today),
-- bank cards of its handlers 杨磊 and 周杰, and an approved
-- budget of the department with a formula line and a plain one.
UPDATE 财务科目 SET 支出项 = 1 WHERE 科目代号 LIKE '6602%'
GO
UPDATE 财务科目 SET 支出项 = 0 WHERE 科目代号 = '6051'
GO
UPDATE 财务科目 SET 费用类别 = '办公费' WHERE 科目代号 = '660201'
GO
UPDATE 财务科目 SET 费用类别 = '差旅费' WHERE 科目代号 = '660202'
GO
UPDATE 财务科目 SET 费用类别 = '材料费' WHERE 科目代号 = '660204'
GO
INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 是否是合格供方, 合格供方代码, 对方开户行, 对方帐号,
                      签约人, 对方签约人, 合同金额, 合同起始日期, 合同签订日期, 合同生效日期, 合同期限, 字, 合同终止日期,
                      合同中止日期, 合同状态, 主要条款, 流转通过, 流转结束日期) VALUES
    ('HT2026-021', '阳光花园绿化养护合同', 'FK01', '0105', '绿源园林工程有限公司', 0, NULL, '中国银行阳光支行', '6013820011223344',
     '杨磊', '吴平', 30000, strftime('%Y-%m-%d', getdate(), '-40 days'), strftime('%Y-%m-%d', getdate(), '-45 days'),
     strftime('%Y-%m-%d', getdate(), '-40 days'), 1, '年', strftime('%Y-%m-%d', getdate(), '+325 days'),
     NULL, '履行中', '乙方负责阳光花园绿地、树木的日常养护，按季度付款。', 1, strftime('%Y-%m-%d', getdate(), '-42 days'))
GO
INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额, 付款条件)
    SELECT 'HT2026-021', strftime('%Y-%m-%d', getdate(), '-30 days'), 10000, 5000, '第一期养护费'
    UNION ALL SELECT 'HT2026-021', strftime('%Y-%m-%d', getdate()), 10000, 10000, '第二期养护费'
    UNION ALL SELECT 'HT2026-021', strftime('%Y-%m-%d', getdate(), '+60 days'), 10000, 10000, '第三期养护费'
GO
INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 支付确认单编号, 科目代号, 作废)
    SELECT MIN(ID), strftime('%Y-%m-%d', getdate(), '-25 days'), 5000, 'HT2026-021-01', 'ZF-0001', '660203', 0
    FROM 合同付款计划表 WHERE 合同编号 = 'HT2026-021'
GO
INSERT INTO 银行卡设置 (员工编号, 卡名, 银行, 卡号, 用途) VALUES
    ('0006', '报销卡', '中国农业银行', '6228480105000066', '报销'),
    ('0009', '报销卡', '中国银行', '6216610105000099', '报销')
GO
INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 预算体系编号, 审核状态, 审核通过, 审批环节序号, 审核完成日期, updatedate, czydh) VALUES
    ('YS-0105-02', '0105', YEAR(GETDATE()), 'YS01', '审核通过', 1, 2, GETDATE(), GETDATE(), '0006')
GO
INSERT INTO 预算详细 (计划编号, 序, 科目代码, 公式, 数据来源, 年度预算总额, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月, 十月, 十一月, 十二月, 备注) VALUES
    ('YS-0105-02', 1, '6602', 'R2E+R3E', '支出预算', 48000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, 4000, NULL),
    ('YS-0105-02', 2, '660201', NULL, '支出预算', 12000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, NULL),
    ('YS-0105-02', 3, '660203', NULL, '支出预算', 36000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, '含绿化养护')
GO
GO
